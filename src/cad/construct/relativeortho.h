#pragma once

// Relative ortho: keeps each new segment of a trace straight on or at a right angle to the
// previous segment (instead of to the drawing axes), proposes a square closing of a polygon,
// and moves one segment of a point list parallel to itself while its neighbours slide along
// their own directions. Pure functions; the canvas owns every state.
//
// Lengths below 1e-6 count as zero and points within 1e-6 of each other coincide.

#include <QList>
#include <QPointF>

namespace Corva::RelativeOrtho {

struct Result
{
    bool valid = false;
    QPointF point;          // the constrained position
    int mode = 0;           // 1 straight on, 2 positive perpendicular, 3 negative perpendicular
    QPointF anchor;         // last point of the trace
    QPointF direction;      // unit direction of the last segment
    QPointF perpendicular;  // the positive perpendicular
    QPointF axis;           // the chosen unit direction
    double distance = 0.0;  // from anchor to point along axis
    bool squareClosed = false;
    bool closesOnFirst = false;
};

struct SquareClose
{
    enum Kind { CloseDirect = 0, MoveLast = 1, AddCorner = 2 };

    bool valid = false;
    Kind kind = CloseDirect;
    QPointF point;
};

struct SegmentStretch
{
    bool valid = false;
    QPointF start;
    QPointF end;
    QPointF normal;
    double offset = 0.0;
    bool startSlides = false;
    bool endSlides = false;
    bool clamped = false;
};

// Within 1e-6 of a vertex or a segment of the trace.
bool onTrace(const QList<QPointF>& trace, const QPointF& point);

Result constrain(const QList<QPointF>& trace, const QPointF& cursor, double squareCloseTolerance,
                 bool squareCloseAllowed, bool perpendicularLeft);

SquareClose squareClose(const QList<QPointF>& trace, bool lastMayMove, bool perpendicularLeft);

// `previous` and `next` are the neighbouring points (null for none).
SegmentStretch stretchSegment(const QPointF& start, const QPointF& end, const QPointF* previous,
                              const QPointF* next, const QPointF& dragOrigin,
                              const QPointF& dragPosition, bool previousFixed, bool nextFixed);

bool stretchSegmentInPoints(QList<QPointF>* points, bool closed, int index,
                            const QPointF& dragOrigin, const QPointF& dragPosition,
                            const QList<double>* bulges, SegmentStretch* result);

} // namespace Corva::RelativeOrtho
