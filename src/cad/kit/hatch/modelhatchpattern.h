#pragma once

#include "model/entities/modelhatch.h"

#include <QString>

namespace Corva {

struct LineData;

namespace ModelHatch {

// Places the named pattern on the record's hatch (its default solid outline when it has none)
// and marks the record filled. `angle` is the visual angle of the pattern's reference family
// counter-clockwise from east in the model, `spacing` its repeat distance in model units.
void setPattern(LineData& line, const QString& name, double angle, double spacing);

} // namespace ModelHatch
} // namespace Corva
