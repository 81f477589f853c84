#pragma once

// Relative ortho: keeps each new segment of a trace straight on or at a right angle to the
// previous segment (instead of to the drawing axes), proposes a square closing of a polygon,
// and moves one segment of a point list parallel to itself while its neighbours slide along
// their own directions. Pure functions; the canvas owns every state.
//
// Lengths below 1e-6 count as zero and points within 1e-6 of each other coincide.

#include "cad/snap/cadsnap.h"

#include <QList>
#include <QPointF>

#include <algorithm>
#include <cmath>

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

// Snap candidates along the constrained ray: a candidate counts only when it lies on the ray
// ahead of the anchor ((X − A)·axis > 1e-6 and |(X − A) × axis| ≤ 1e-6), and it is measured
// from the constrained point, within `range`. Kinds below 2 (none, grid) never count. Works
// with any candidate record that CadSnap::consider accepts.
template <class Candidate>
struct RaySnapQuery
{
    Result ray;
    double range = 0.0;
    Candidate best{};

    bool onRay(const QPointF& x) const
    {
        const QPointF v = x - ray.anchor;
        return QPointF::dotProduct(v, ray.axis) > 1e-6
            && std::abs(v.x() * ray.axis.y() - v.y() * ray.axis.x()) <= 1e-6;
    }

    void offer(Candidate candidate)
    {
        candidate.distance = std::hypot(candidate.point.x() - ray.point.x(),
                                        candidate.point.y() - ray.point.y());
        if (candidate.distance <= range)
            CadSnap::consider(best, candidate, 1e-6);
    }

    void consider(const Candidate& candidate)
    {
        if (int(candidate.kind) < 2 || !onRay(candidate.point))
            return;
        offer(candidate);
    }

    void segment(const QPointF& start, const QPointF& end, decltype(Candidate::kind) kind)
    {
        if (int(kind) < 2)
            return;
        const QPointF s = end - start;
        const QPointF& a = ray.axis;
        const double denominator = a.x() * s.y() - a.y() * s.x();
        if (std::abs(denominator) <= std::max(std::hypot(s.x(), s.y()), 1.0) * 1e-12)
            return;
        const QPointF w = start - ray.anchor;
        const double t = (w.x() * s.y() - w.y() * s.x()) / denominator;
        const double u = (w.x() * a.y() - w.y() * a.x()) / denominator;
        if (!(t > 1e-6) || u < -1e-10 || u > 1.0 + 1e-10)
            return;
        const QPointF x = ray.anchor + t * a;
        if (!onRay(x))
            return;
        Candidate candidate{};
        candidate.kind = kind;
        candidate.point = x;
        offer(candidate);
    }

    // `accept` tests a crossing point (an arc accepts only points in its sweep).
    template <class Accept>
    void circle(const QPointF& centre, double radius, decltype(Candidate::kind) kind, Accept&& accept)
    {
        if (int(kind) < 2)
            return;
        const QPointF& a = ray.axis;
        const QPointF v = centre - ray.anchor;
        const double e = v.x() * a.y() - v.y() * a.x();
        const double disc = radius * radius - e * e;
        if (disc < -1e-10)
            return;
        const double along = QPointF::dotProduct(v, a);
        const double half = std::sqrt(std::max(disc, 0.0));
        for (const double t : {along - half, along + half}) {
            const QPointF x = ray.anchor + t * a;
            if (!onRay(x) || !accept(x))
                continue;
            Candidate candidate{};
            candidate.kind = kind;
            candidate.point = x;
            offer(candidate);
        }
    }
    void circle(const QPointF& centre, double radius, decltype(Candidate::kind) kind)
    {
        circle(centre, radius, kind, [](const QPointF&) { return true; });
    }
};

bool stretchSegmentInPoints(QList<QPointF>* points, bool closed, int index,
                            const QPointF& dragOrigin, const QPointF& dragPosition,
                            const QList<double>* bulges, SegmentStretch* result);

} // namespace Corva::RelativeOrtho
