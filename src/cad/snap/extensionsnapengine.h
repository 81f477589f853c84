#pragma once

// The records the extension snap reads from the snap index: anchors (the free ends of nearby
// segments and arcs, each with the direction in which its entity would extend) and the
// targets an extension may land on. World coordinates; angles in radians, a negative sweep
// runs clockwise.

#include <QList>
#include <QPointF>

namespace Corva {

class ExtensionSnapEngine
{
public:
    struct Anchor
    {
        QPointF point;
        QPointF direction;  // unit
    };
    struct Segment
    {
        QPointF p0;
        QPointF p1;
    };
    struct Circle
    {
        QPointF centre;
        double radius = 0.0;
    };
    struct Arc
    {
        QPointF centre;
        double radius = 0.0;
        double startAngle = 0.0;
        double sweep = 0.0;
    };
    struct Targets
    {
        QList<Segment> segments;
        QList<Circle> circles;
        QList<Arc> arcs;
    };
};

} // namespace Corva
