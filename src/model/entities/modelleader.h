#pragma once

#include <QJsonObject>

namespace Corva {

struct LineData;

namespace ModelLeader {

// The record's leader JSON with its branch points set to the east and north of the record's
// vertices, in order; an empty leader comes back empty.
QJsonObject data(const LineData& line);

} // namespace ModelLeader
} // namespace Corva
