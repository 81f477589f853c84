#pragma once

#include "core/fastrandomuuid.h"
#include "core/vec3.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace Corva {

// One corner of a ring or polyline. The ring closes implicitly: the side of the last
// vertex ends at the first.
struct Vertex
{
    Vec3 pos;
    // The corner's label as shown and reported, for example "P1".
    QString id;
    // Bulge of the side from this vertex to the next (DXF convention: tangent of a quarter of
    // the included angle, positive counter-clockwise); 0 is a straight side.
    double bulge = 0.0;
    // Position before the project's coordinates were converted to another datum.
    std::optional<Vec3> pos_pre_conversion;
    // Identity of the corner: kept through copies and position edits, new for inserted corners.
    QUuid qa_vertex_id = fastRandomUuid();

    // Planar length of the side from this vertex to `next`, using this vertex's bulge.
    double segmentLengthTo(const Vertex& next) const;
};

} // namespace Corva
