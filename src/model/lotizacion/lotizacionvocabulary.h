#pragma once

#include <QString>

// The closed vocabularies of an urban layout (lotización) as its records store them: lower-case
// tokens in JSON, read back tolerantly (trimmed, case-insensitive, unknown tokens give the
// default), and the automatic series of block (manzana) names.
namespace Corva {

// How the lots of a block are placed.
enum class LotizacionLotMode : int {
    Auto = 0,
    DesdeBorde = 1,
    DesdeEje = 2,
    LoteUnico = 3,
};

// What becomes of the strip left over when a block does not divide into whole lots.
enum class LotizacionRemainderPolicy : int {
    Keep = 0,
    MergeToNearest = 1,
    AsLot = 2,
};

// Which measures of the lot rule govern the lot size.
enum class LotizacionLotSizingPriority : int {
    FrenteArea = 0,
    FrenteFondo = 1,
    SoloFrente = 2,
    SoloArea = 3,
    AreaIgual = 4,
};

QString lotizacionLotModeToString(LotizacionLotMode mode);
LotizacionLotMode lotizacionLotModeFromString(const QString& text);
QString lotizacionRemainderPolicyToString(LotizacionRemainderPolicy policy);
LotizacionRemainderPolicy lotizacionRemainderPolicyFromString(const QString& text);
QString lotizacionLotSizingPriorityToString(LotizacionLotSizingPriority priority);
LotizacionLotSizingPriority lotizacionLotSizingPriorityFromString(const QString& text);

// 'A' to 'Z' for 0 to 25 (a negative index gives 'A'), then "A1", "A2" … for 26, 27 ….
QString lotizacionBlockSeriesName(int index);
// Legacy two-capital-letter series names ('AA', 'AB' … 'ZZ', which followed 'Z') in the
// current series form ('A1', 'A2' …); any other name unchanged.
QString lotizacionBlockSeriesMigratedName(const QString& name);

} // namespace Corva
