#pragma once

#include <QJsonObject>

namespace Corva {

struct LineData;

// The hatch object of a CAD line record as painters and writers use it. A record of entity
// type "HATCH" owns its boundary inside its hatch object; every other filled record takes the
// boundary from its own vertices each time, so editing the vertices moves the fill while the
// pattern placement ("lines", "angle", "scale", "transform") stays. The CAD entity kit adds
// the placement of a pattern choice (`setPattern`) in the same namespace.
namespace ModelHatch {

// The default solid hatch of the record's geometry: one closed loop of its vertices, or one
// full counter-clockwise circle for a circle record with a positive radius. No "transform".
QJsonObject outline(const LineData& line);
// The record's hatch object with its boundary: as stored when it is empty, when the record is
// a "HATCH" entity (any letter case) or when its transform is singular; otherwise "paths"
// becomes one closed loop of the record's vertices mapped into the hatch's local frame (bulges
// negated when that mapping mirrors).
QJsonObject data(const LineData& line);

} // namespace ModelHatch
} // namespace Corva
