#pragma once

#include "model/entities/surveycsvschema.h"

namespace Corva {

class Project;

// The survey CSV schema in effect: the project's schema (or an empty one with "," when it
// has no columns) completed with every extra-column name the survey points carry, trimmed,
// in order of first appearance (each point's names in ascending order).
SurveyCsvSchema effectiveSurveyCsvSchema(const Project& project);

} // namespace Corva
