#pragma once

#include "core/vec3.h"
#include "model/lotizacion/lotizacionautolayout.h"
#include "model/lotizacion/lotizacionblock.h"
#include "model/lotizacion/lotizacionblockzone.h"
#include "model/lotizacion/lotizacionlotpreview.h"
#include "model/lotizacion/lotizacionnombresvias.h"
#include "model/lotizacion/lotizacionrigidblock.h"
#include "model/lotizacion/lotizacionroadaxis.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Corva {

// One curved corner chamfer (ochavo) of a block.
struct LotizacionArc
{
    Vec3 center;             // the elevation is the engine's and is not stored
    double radius = 0.0;     // metres, > 0
    double startAngle = 0.0; // radians, direction from the centre to the start
    double sweepAngle = 0.0; // radians, −π to π, positive counter-clockwise
};

// The engine's quality analysis of a session, shown by the session commands.
struct LotizacionQualityReport
{
    int blocksEvaluated = 0;
    int blocksLotizable = 0;
    int blocksNotLotizable = 0;
    int lotsGenerated = 0;
    int remainders = 0;
    int blocksWithoutLots = 0;
    int lotsOffTargetArea = 0;
    int lotsWithLowFront = 0;
    int lotsWithShapeAlert = 0;
    int discardedPieces = 0;
    double lotsArea = 0.0;
    double remaindersArea = 0.0;
    QStringList alerts;
    QStringList blockNotes;
};

// The urban-layout (lotización) session of one matrix polygon: the user's inputs (matrix, road
// axes, assimilated blocks, cuts, merges, zones, rigid blocks, automatic layout settings) and
// the engine's results (road pieces, blocks, lots, remainders, sidewalks, crosswalks, chamfer
// arcs, street labels). The project holds it by value and stores it under
// "lotizacion_dinamica". A plain value: every list is implicitly shared, so the copies that
// undo snapshots and background saves make cost nothing until one side changes.
//
// The JSON comes from project files: the reader never fails, takes defaults for missing or
// mistyped keys and drops entries that fail its checks.
struct LotizacionSession
{
    QString id;
    bool active = false;
    bool archived = false;
    QString baseSourceType;
    QString baseSourceId;
    QString baseDisplayName;
    QList<Vec3> baseRing;
    QList<int> streetFrontBaseEdgeIndices;
    QList<LotizacionRoadAxis> roadAxes;
    QList<LotizacionRoadPreview> roadPolygons;
    QList<LotizacionBlock> seedBlocks;
    QList<LotizacionBlock> blocks;
    QList<LotizacionLotPreview> lots;
    QList<LotizacionLotPreview> remainders;
    QList<QList<Vec3>> sidewalkRings;
    QList<QList<Vec3>> sidewalkCurbs;
    QList<QList<double>> sidewalkCurbBulges; // parallel to sidewalkCurbs
    QList<QList<Vec3>> crosswalkStripes;
    QList<LotizacionArc> ochavoArcs;
    QList<LotizacionStreetLabel> streetLabels; // not stored
    QList<QList<Vec3>> lotMerges;
    QList<Vec3> numberingStarts;
    QList<Vec3> blockOrderTrace;
    QList<QList<Vec3>> blockCuts;
    // Per cut: 1 derived from another cut, 2 start rests on a cut, 4 end rests on a cut.
    QList<int> blockCutFlags;
    QList<LotizacionBlockZone> blockZones;
    QList<LotizacionRigidBlock> rigidBlocks;
    QList<QPair<Vec3, Vec3>> blockMerges;
    LotizacionAutoLayout autoLayout;
    QDateTime createdAt;
    QDateTime updatedAt;
    QStringList inputErrors; // not stored

    // True when the matrix and the six lists of roads, blocks and lots are all empty; such a
    // session is not written to the project file.
    bool isEmpty() const;
    bool hasVisibleOverlay() const;
    void clear();
    // Moves every plan position the session holds by (dx, dy); elevations, widths, angles,
    // indices and texts stay. Clears the cached signatures that depend on positions.
    void translate(double dx, double dy);

    QJsonObject toJson() const;
    static LotizacionSession fromJson(const QJsonObject& object);
};

} // namespace Corva
