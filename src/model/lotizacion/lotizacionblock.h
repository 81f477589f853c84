#pragma once

#include "core/vec3.h"
#include "model/lotizacion/lotizacionlotrule.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>

#include <limits>

namespace Corva {

// One block (manzana) of an urban layout: its outline, its lot rule and the user's overrides,
// plus working state the engine fills and never stores. All members are values or implicitly
// shared lists, so copies (undo snapshots, previews) are cheap until changed.
//
// The reader keeps: normalised rings; `hasManualRing` only with a manual ring of at least three
// points; `lotGuide` of zero or two points; valid, sorted, unique street-front edge indices; a
// positive finite `area` whenever the ring encloses area.
struct LotizacionBlock
{
    QString id;
    QString name;
    QString uso;
    QString servicioEquipamiento;
    QString sourceType;
    QString sourceId;
    QList<Vec3> ring;
    QList<Vec3> manualRing;
    QList<Vec3> manualReferenceRing;
    LotizacionLotRule rule;
    bool hasRule = false;
    bool customRule = false;
    int usoManzanaIndex = -1; // engine, not stored
    bool customName = false;
    bool lotsRotated = false;
    int cabeceras = -1; // −1 follow the rule, 0 no, 1 yes
    double lotLineAngleDeg = std::numeric_limits<double>::quiet_NaN(); // NaN: automatic
    QList<Vec3> lotGuide;
    // The outline with curved corner chamfers fitted, and the bulge of each of its edges;
    // engine, not stored.
    QList<Vec3> curvedRing;
    QList<double> curvedBulges;
    int rigidIndex = -1; // engine, not stored
    bool hasManualRing = false;
    bool lotizable = true;
    bool remnant = false;
    QString remnantReason;
    QList<int> streetFrontEdgeIndices;
    double area = 0.0;

    // Engine working state, never stored; moved with the block.
    QList<Vec3> engineRing; // with at least three points, lots are laid out in it
    QString signature;      // cleared whenever the geometry moves
    QList<QPair<Vec3, Vec3>> enginePointPairs;
    bool enginePointPairsValid = false;
    QList<QPair<int, QList<Vec3>>> aportePieces; // aporte index, piece ring
    QList<Vec3> enginePoints;

    QPointF centroid() const;
    // Moves every plan position of the block (stored and working) and clears `signature`.
    void translate(double dx, double dy);

    QJsonObject toJson() const;
    static LotizacionBlock fromJson(const QJsonObject& object);
};

} // namespace Corva
