#pragma once

#include "model/entities/dimension/dimensionstyledata.h"

namespace Corva {

// One of the two built-in dimension styles: "dim_line_default" ("Cota con lineas") or, with
// textOnly, "dim_text_only_default" ("Solo texto") with all four suppress flags set.
DimensionStyleData makeDefaultDimensionStyle(bool textOnly);

// Repairs a style in place; `position` is its index in the style list (blank ids and names are
// numbered from it). Trims id and name, brings sizes, scale, sub-records, layer and colour into
// range, and sets the suppress flags of a text-only style. Never fails.
void normalizeDimensionStyle(DimensionStyleData& style, int position);

} // namespace Corva
