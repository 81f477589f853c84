#pragma once

// Extension snapping: the cursor locks onto the prolongation of a segment beyond an end point
// the user hovered recently, onto the crossing of two such prolongations, or onto the point
// where a prolongation meets other geometry. The engine remembers up to four acquired end
// points with their outward directions; each canvas offering extension snapping owns one and
// feeds it the geometry around the cursor. World units throughout.

#include <QLineF>
#include <QList>
#include <QPointF>

#include <limits>

namespace Corva {

class ExtensionSnapEngine
{
public:
    struct Segment
    {
        QPointF a;
        QPointF b;
    };
    struct Anchor
    {
        QPointF point;
        QPointF direction;  // unit, pointing away from the segment it came from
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
        double sweep = 0.0;  // radians; negative for a clockwise arc
    };
    // What an extension may land on.
    struct Targets
    {
        QList<Segment> segments;
        QList<Circle> circles;
        QList<Arc> arcs;
    };
    struct Result
    {
        unsigned char kind = 0;  // 0 nothing, 1 on an extension, 2 two extensions cross, 3 meets geometry
        QPointF point;
        double distance = std::numeric_limits<double>::max();
        int anchorA = -1;
        int anchorB = -1;
    };

    static constexpr int kMaxAnchors = 4;

    // Acquired anchors, oldest first; the owner clears them when snapping stops or a drag ends.
    QList<Anchor> anchors;

    void acquire(const QPointF& cursor, double radius, const QList<Segment>& segments, const QPointF* excluded);
    void acquireAnchors(const QPointF& cursor, double radius, const QList<Anchor>& candidates, const QPointF* excluded);
    Result query(const QPointF& cursor, double radius, double minimumRun, const QList<Segment>& segments,
                 const QList<Circle>& circles, const QList<Arc>& arcs) const;
    QList<QLineF> guides(const Result& result) const;
};

} // namespace Corva
