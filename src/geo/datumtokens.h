#pragma once

#include "geo/coordsystemparams.h"
#include "geo/datum.h"

#include <QString>

namespace Corva {

// Datum tokens are normalised datum identifiers; only "WGS84" and "PSAD56" form a pair.

// "PSAD56" for PSAD56, else "WGS84".
QString datumTokenFor(Datum datum);
// The parameters' normalizedDatumId().
QString datumTokenFor(const CoordSystemParams& params);
// Trimmed, upper-cased, without blanks, hyphens and underscores; "PROVISIONAL1956" is "PSAD56".
QString normalizeDatumToken(const QString& token);
// "WGS 84", "PSAD 56", or the argument trimmed.
QString datumDisplayLabelForToken(const QString& token);
// The other datum of the WGS 84 / PSAD 56 pair, or an empty string.
QString alternativeDatumTokenFor(const QString& token);

} // namespace Corva
