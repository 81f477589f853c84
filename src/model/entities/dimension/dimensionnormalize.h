#pragma once

#include "model/entities/dimension/dimensionlinesarrows.h"
#include "model/entities/dimension/dimensiontextunits.h"

#include <QString>

namespace Corva {

// "BYLAYER" for the by-layer words (BYLAYER, PORCAPA), "BYBLOCK" for an empty spec, the
// by-block words (BYBLOCK, PORBLOQUE) and anything unreadable; a readable colour becomes
// "#RRGGBB" in upper case. Words compare ignoring case.
QString normalizedDimColorSpec(const QString& spec);

// Same words as the colour spec; any other name becomes the upper-cased program name of the
// DXF linetype it names (unknown names: "CONTINUOUS").
QString normalizedDimLinetypeSpec(const QString& spec);

// Hundredths of a millimetre: -1, -2 and -3 stay, other negatives become -2, anything else the
// nearest standard DXF line weight (the lighter of two equally near).
int normalizedDimLineweight(int lineweight);

// Repair in place; never fail.
void normalizeDimensionLinesArrows(DimensionLinesArrows& value);
void normalizeDimensionTextUnits(DimensionTextUnits& value);

} // namespace Corva
