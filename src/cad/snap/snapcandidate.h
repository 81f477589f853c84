#pragma once

// One snap candidate of the model canvas: what it snapped to, where, how far from the cursor,
// and which other kinds coincide at that point. The canvas knows it as DrawingCanvas::SnapResult;
// it lives here so that the choice rule and the index-based queries need no canvas.

#include <QPointF>
#include <QString>

#include <cstdint>

namespace Corva {

struct SnapCandidate
{
    enum Kind : std::int32_t {
        None = 0,
        Grid = 1,
        Vertex = 2,
        Midpoint = 3,
        Segment = 4,
        Intersection = 5,
        Perpendicular = 6,
        Extension = 7,
        Topology = 8,
        PointCloud = 9,
    };

    Kind kind = None;
    QPointF point;
    double distance = 1e18;
    std::uint32_t kindMask = 0;  // bit (1 << kind) of every kind coinciding here; 0: own kind only
    bool hasElevation = false;
    double elevation = 0.0;

    // The kind's name in the command protocol; "none" for anything unknown.
    static QString protocolName(int kind);
};

} // namespace Corva
