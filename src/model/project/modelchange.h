#pragma once

#include <QFlags>

namespace Corva {

// Kinds of change reported to Project::markDirty. Caches compare the revision counters that
// the kinds advance (see ModelRuntimeState).
enum class ModelChange : unsigned {
    // Geometry of lots or entities: counters 0 and 3.
    Geometry = 0x01,
    // Entities added, removed or reordered: all counters.
    Structure = 0x02,
    // Colours and other display properties: counter 2.
    Style = 0x04,
    // Labels and annotation: counters 2 and 3.
    Annotation = 0x08,
    // Background layers (rasters, clouds, terrain): counter 4.
    Background = 0x10,
    // Anything: all counters. The edit handlers pass this.
    All = 0x20,
};
Q_DECLARE_FLAGS(ModelChanges, ModelChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(ModelChanges)

} // namespace Corva
