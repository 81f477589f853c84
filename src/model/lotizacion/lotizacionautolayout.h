#pragma once

#include "core/vec3.h"
#include "model/lotizacion/lotizacionaporte.h"
#include "model/lotizacion/lotizacionlotrule.h"
#include "model/lotizacion/lotizacionnombresvias.h"
#include "model/lotizacion/lotizacionnormativa.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace Corva {

// Lot arrangement of automatic blocks.
enum class LotizacionBlockStyle : int {
    Uniforme = 0,
    Adaptado = 1,
};

// Where an adapted block puts head lots (lots at its ends that face a road).
enum class LotizacionEndStyle : int {
    Automatico = 0,
    Tipicos = 1,
    Ambos = 2,
    Inicio = 3,
    Fin = 4,
};

// A use the user gave to one automatic block: the block that contains `position` gets it.
struct LotizacionUsoManzana
{
    Vec3 position; // elevation 0
    QString uso;
    bool piezaUnica = false;
};

// The settings of the automatic design of an urban layout, and the state the engine resolves
// from them and keeps between regenerations. Of the resolved state only
// `resolvedOrientationDeg` is stored; the rest is rebuilt by the next regeneration.
struct LotizacionAutoLayout
{
    bool autoStreets = false;
    bool autoOrientation = true;
    double orientationDeg = 0.0;
    double roadWidth = 11.4;
    int lotsPerRow = 10;
    bool doubleLoaded = true;
    bool perimeterRoad = false;
    double perimeterRoadWidth = 11.4;
    bool fitToMatrix = true;
    bool edgeToEdgeBlocks = false;
    bool blockByArea = false;
    double offsetLong = 0.0;
    double offsetTrans = 0.0;
    bool dragMovesBlocks = false;
    bool dividirManzana = false;
    LotizacionBlockStyle blockStyle = LotizacionBlockStyle::Uniforme;
    LotizacionEndStyle endStyle = LotizacionEndStyle::Automatico;

    // Resolved by the grid resolution (not stored).
    bool resolvedHeadAtStart = false;
    bool resolvedHeadAtEnd = false;
    double resolvedOrientationOffsetDeg = 0.0;
    double resolvedShiftLong = 0.0;
    double resolvedShiftTrans = 0.0;

    QList<Vec3> rotatedCells;
    QList<LotizacionUsoManzana> usosManzana;
    // Keyed by the automatic axis key up to its first '.': offset across the axis (non-zero).
    QHash<QString, double> axisShifts;
    // Keyed likewise: the road width the user gave that axis, 0.5 to 200 m.
    QHash<QString, double> axisWidths;
    QStringList detachedKeys; // no duplicates
    QString gridSignature;
    bool chamferCorners = false;
    double chamferSize = 3.0;
    bool chamferCurved = false;
    bool sidewalks = false;
    double sidewalkWidth = 1.2;
    bool crosswalks = false;
    bool uniformLots = false;
    LotizacionLotRule lotRule;
    bool aportesActivos = false;
    LotizacionNormativa normativa = LotizacionNormativa::peruRne();
    QString aportesPlantilla = QStringLiteral("tipo3");
    double aportesDescuento = 0.0; // m², never negative
    int aportesVariante = 0;       // 0 to 10000
    QList<LotizacionAporte> aportes;
    LotizacionNombresVias nombresVias;

    // Resolved state and engine working state (only resolvedOrientationDeg is stored).
    double aportesBaseArea = 0.0;
    double resolvedOrientationDeg = 0.0;
    double resolvedFrontScale = 1.0;
    double resolvedCrossScale = 1.0;
    bool axisEditsReset = false;
    bool gridWorkFlag = false;
    Vec3 gridOrigin;
    QList<Vec3> gridPoints;
    double gridWorkValues[2] = {0.0, 0.0};
    bool gridStripsStart = false;
    bool gridStripsEnd = false;
    QList<QList<Vec3>> gridRingsA;
    QList<QList<Vec3>> gridRingsB;
    QList<bool> gridCellFlags;
    QList<double> gridCellValues;
    QList<Vec3> rotatedCellsAtRebuild;
    QString resolutionSignature;
    double cachedOrientationOffsetDeg = 0.0;
    double cachedShiftLong = 0.0;
    double cachedShiftTrans = 0.0;
    bool cachedHeadAtStart = false;
    bool cachedHeadAtEnd = false;
    int cachedGreenAreaResult = 0;

    // Moves every plan position and clears `resolutionSignature`, so the next regeneration
    // resolves the grid again; the cached values stay.
    void translate(double dx, double dy);

    QJsonObject toJson() const;
    static LotizacionAutoLayout fromJson(const QJsonObject& object);
};

} // namespace Corva
