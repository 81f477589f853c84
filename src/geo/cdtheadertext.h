#pragma once

#include "geo/cdtdatummode.h"
#include "geo/datumdelta.h"

#include <QString>

namespace Corva {

// A value rounded half to even at `decimals` (negative counts as 0) and written in fixed
// notation with exactly that many decimals; non-finite values and an overflowing power of ten
// stay unrounded.
QString cdtFixedText(double value, int decimals);

// The datum text of a table's header for its mode.
QString cdtSystemDatumText(const QString& mainDatumLabel, const QString& alternativeDatumLabel,
                           CdtDatumMode mode);
// "UTM ZONA 18 S - DATUM WGS 84", or the local-system form.
QString cdtSystemHeaderLine(bool localSystem, const QString& zoneText, const QString& datumText);
// The note under a table with alternative coordinates; empty when there is no delta.
QString cdtDualFootnoteText(const DatumDelta& delta, int decimals);

} // namespace Corva
