#pragma once

#include <QJsonObject>
#include <QString>

namespace Corva {

// Which datum the coordinate columns of a lot's technical data table show.
enum class CdtDatumMode : int {
    Principal = 0,   // one pair in the project datum
    Alternativo = 1, // one pair in the alternative datum
    Ambos = 2,       // both pairs, project datum first
};

// "principal", "alternativo" or "ambos"; unknown values give "principal".
QString cdtDatumModeId(CdtDatumMode mode);
// Trimmed, lower-cased; Spanish and English ids; anything else gives `fallback`.
CdtDatumMode cdtDatumModeFromId(const QString& id, CdtDatumMode fallback);
// "cdt_datum_mode" when present and not blank, else the older "use_alternative_system" flag.
CdtDatumMode cdtDatumModeFromProps(const QJsonObject& props);
// Writes "cdt_datum_mode" and "use_alternative_system" (true exactly for Alternativo).
void writeCdtDatumProps(QJsonObject& props, CdtDatumMode mode);

} // namespace Corva
