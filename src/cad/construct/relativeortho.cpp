#include "cad/construct/relativeortho.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva::RelativeOrtho {

namespace {

constexpr double kZero = 1e-6;

double length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

bool coincident(const QPointF& a, const QPointF& b)
{
    return length(a - b) <= kZero;
}

double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// The nearest earlier point not coincident with the last one; -1 when there is none.
qsizetype referenceIndex(const QList<QPointF>& trace)
{
    const QPointF& anchor = trace.back();
    for (qsizetype i = trace.size() - 2; i >= 0; --i) {
        if (!coincident(trace.at(i), anchor))
            return i;
    }
    return -1;
}

// Unit direction from the first point to the first later point not coincident with it.
bool firstDirection(const QList<QPointF>& trace, QPointF* direction)
{
    const QPointF& s = trace.front();
    for (qsizetype i = 1; i < trace.size(); ++i) {
        if (!coincident(trace.at(i), s)) {
            const QPointF v = trace.at(i) - s;
            *direction = v / length(v);
            return true;
        }
    }
    return false;
}

QPointF perpendicularOf(const QPointF& d, bool left)
{
    return left ? QPointF(-d.y(), d.x()) : QPointF(d.y(), -d.x());
}

// |sin| of the angle between a leg and the first segment's direction.
double score(const QPointF& leg, const QPointF& first)
{
    const double l = length(leg);
    return l > 0 ? std::abs(cross(leg / l, first)) : 0.0;
}

} // namespace

bool onTrace(const QList<QPointF>& trace, const QPointF& point)
{
    for (qsizetype i = 0; i < trace.size(); ++i) {
        if (coincident(trace.at(i), point))
            return true;
        if (i + 1 == trace.size())
            break;
        const QPointF a = trace.at(i);
        const QPointF d = trace.at(i + 1) - a;
        const double l2 = QPointF::dotProduct(d, d);
        if (l2 <= 1e-12)
            continue;
        const double t = std::clamp(QPointF::dotProduct(point - a, d) / l2, 0.0, 1.0);
        if (length(point - (a + t * d)) <= kZero)
            return true;
    }
    return false;
}

Result constrain(const QList<QPointF>& trace, const QPointF& cursor, double squareCloseTolerance,
                 bool squareCloseAllowed, bool perpendicularLeft)
{
    if (trace.size() < 2)
        return {};
    const qsizetype r = referenceIndex(trace);
    if (r < 0)
        return {};
    const QPointF anchor = trace.back();
    const QPointF delta = anchor - trace.at(r);
    const double l = length(delta);
    if (!std::isfinite(l))
        return {};
    Result result;
    result.valid = true;
    result.anchor = anchor;
    result.direction = delta / l;
    result.perpendicular = perpendicularOf(result.direction, perpendicularLeft);
    const QPointF c = cursor - anchor;
    const double along = QPointF::dotProduct(c, result.direction);
    const double across = QPointF::dotProduct(c, result.perpendicular);
    if (along > std::abs(across)) {
        result.mode = 1;
        result.axis = result.direction;
        result.distance = along;
    } else if (across >= 0) {
        result.mode = 2;
        result.axis = result.perpendicular;
        result.distance = across;
    } else {
        result.mode = 3;
        result.axis = -result.perpendicular;
        result.distance = -across;
    }
    result.point = anchor + result.distance * result.axis;

    if (!squareCloseAllowed || !(squareCloseTolerance > 0) || trace.size() < 3)
        return result;
    const QPointF s = trace.front();
    const double b = QPointF::dotProduct(s - anchor, result.axis);
    if (b <= kZero)
        return result;
    const QPointF foot = anchor + b * result.axis;
    const bool sOnLine = coincident(s, foot);
    const QPointF w = sOnLine ? result.axis : (s - foot) / length(s - foot);
    QPointF first;
    if (!firstDirection(trace, &first) || std::abs(cross(w, first)) <= 0.05)
        return result;
    if (length(result.point - foot) <= squareCloseTolerance) {
        result.point = sOnLine ? s : foot;
        result.distance = b;
        result.squareClosed = true;
        result.closesOnFirst = sOnLine;
    }
    return result;
}

SquareClose squareClose(const QList<QPointF>& trace, bool lastMayMove, bool perpendicularLeft)
{
    if (trace.size() < 3)
        return {};
    const qsizetype r = referenceIndex(trace);
    if (r < 0)
        return {};
    const QPointF a = trace.back();
    const QPointF reference = trace.at(r);
    const double l = length(a - reference);
    if (!std::isfinite(l))
        return {};
    const QPointF d = (a - reference) / l;
    const QPointF p = perpendicularOf(d, perpendicularLeft);
    const QPointF s = trace.front();
    QPointF f;
    if (!firstDirection(trace, &f))
        return {};
    constexpr double kMinScore = 0.050000001;
    const double u = QPointF::dotProduct(s - a, d);
    const QPointF v = a + u * d;
    const bool sOnLastLine = std::abs(cross(s - a, d)) <= kZero;

    SquareClose best;
    double firstScore = -1.0;
    if (std::abs(u) <= kZero) {
        const double sc = score(s - v, f);
        if (!sOnLastLine && sc > kMinScore) {
            best = {true, SquareClose::CloseDirect, a};
            firstScore = sc;
        }
    } else if (sOnLastLine && u > 0) {
        const double sc = std::abs(cross(d, f));
        if (sc > kMinScore) {
            best = {true, SquareClose::CloseDirect, a};
            firstScore = sc;
        }
    } else if (lastMayMove && QPointF::dotProduct(v - reference, d) > kZero) {
        const double sc = score(s - v, f);
        if (sc > kMinScore) {
            best = {true, SquareClose::MoveLast, v};
            firstScore = sc;
        }
    }
    const double threshold = best.valid ? firstScore + 1e-9 : kMinScore;

    const double across = QPointF::dotProduct(s - a, p);
    if (std::abs(across) > kZero) {
        const QPointF corner = a + across * p;
        if (coincident(corner, s)) {
            const QPointF leg = (across > 0 ? 1.0 : -1.0) * p;
            if (score(leg, f) > threshold)
                best = {true, SquareClose::CloseDirect, a};
        } else if (score(s - corner, f) > threshold) {
            best = {true, SquareClose::AddCorner, corner};
        }
    }
    return best;
}

SegmentStretch stretchSegment(const QPointF& start, const QPointF& end, const QPointF* previous,
                              const QPointF* next, const QPointF& dragOrigin,
                              const QPointF& dragPosition, bool previousFixed, bool nextFixed)
{
    const QPointF seg = end - start;
    const double segLength = length(seg);
    if (!std::isfinite(segLength) || segLength < kZero)
        return {};
    const QPointF d = seg / segLength;
    const QPointF n(-d.y(), d.x());
    const double minimum = std::max(1e-4 * segLength, kZero);

    SegmentStretch out;
    // An end slides along its neighbouring segment (from the neighbour point to the end) unless
    // that side is fixed, too short, or nearly parallel to the moved segment.
    struct Slide
    {
        bool slides = false;
        QPointF velocity;   // per unit of offset
        QPointF direction;  // unit direction of the neighbouring segment
        double length = 0.0;
    };
    const auto slideOf = [&](const QPointF& endPoint, const QPointF* neighbour, bool fixed) {
        Slide slide;
        slide.velocity = n;
        if (!neighbour || fixed)
            return slide;
        const QPointF v = endPoint - *neighbour;
        const double l = length(v);
        if (l <= kZero)
            return slide;
        const QPointF q = v / l;
        const double qn = QPointF::dotProduct(q, n);
        if (std::abs(qn) > 0.05)
            slide = {true, q / qn, q, l};
        return slide;
    };
    const Slide startSlide = slideOf(start, previous, previousFixed);
    const Slide endSlide = slideOf(end, next, nextFixed);
    out.startSlides = startSlide.slides;
    out.endSlides = endSlide.slides;
    const QPointF startVelocity = startSlide.velocity;
    const QPointF endVelocity = endSlide.velocity;

    double lower = -std::numeric_limits<double>::infinity();
    double upper = std::numeric_limits<double>::infinity();
    const auto bound = [&](double currentLength, double rate) {
        if (currentLength < minimum || std::abs(rate) < 1e-12)
            return;
        const double limit = (minimum - currentLength) / rate;
        if (rate > 0)
            lower = std::max(lower, limit);
        else
            upper = std::min(upper, limit);
    };
    bound(segLength, QPointF::dotProduct(endVelocity - startVelocity, d));
    // A neighbouring segment grows as its end moves along the segment's own direction.
    for (const Slide& slide : {startSlide, endSlide}) {
        if (slide.slides)
            bound(slide.length, QPointF::dotProduct(slide.velocity, slide.direction));
    }

    const double wanted = QPointF::dotProduct(dragPosition - dragOrigin, n);
    if (!std::isfinite(wanted))
        return {};
    double offset = wanted;
    if (lower > upper) {
        offset = 0.0;
    } else if (offset < lower || offset > upper) {
        offset = std::clamp(offset, lower, upper);
        out.clamped = true;
    }
    out.valid = true;
    out.start = start + startVelocity * offset;
    out.end = end + endVelocity * offset;
    out.normal = n;
    out.offset = offset;
    return out;
}

bool stretchSegmentInPoints(QList<QPointF>* points, bool closed, int index,
                            const QPointF& dragOrigin, const QPointF& dragPosition,
                            const QList<double>* bulges, SegmentStretch* result)
{
    if (!points || index < 0 || points->size() < 2)
        return false;
    const int n = int(points->size());
    const int segments = closed ? n : n - 1;
    if (index >= segments)
        return false;
    const int endIndex = (index + 1) % n;
    const QPointF start = points->at(index);
    const QPointF end = points->at(endIndex);

    // Previous neighbour: backwards from the start, skipping points that coincide with it.
    int previousIndex = -1;
    for (int step = 1; step < n; ++step) {
        int i = index - step;
        if (i < 0) {
            if (!closed)
                break;
            i += n;
        }
        if (i == endIndex || coincident(points->at(i), end))
            break;
        if (!coincident(points->at(i), start)) {
            previousIndex = i;
            break;
        }
    }
    int nextIndex = -1;
    for (int step = 1; step < n; ++step) {
        int i = endIndex + step;
        if (i >= n) {
            if (!closed)
                break;
            i -= n;
        }
        if (i == index || coincident(points->at(i), start))
            break;
        if (!coincident(points->at(i), end)) {
            nextIndex = i;
            break;
        }
    }
    const auto bulgeAt = [&](int i) {
        return bulges && i >= 0 && i < bulges->size() ? bulges->at(i) : 0.0;
    };
    // An arc beside the moved segment is not slid along: the side leaving the previous
    // neighbour, and the side arriving at the next one.
    const bool previousFixed = previousIndex >= 0 && std::abs(bulgeAt(previousIndex)) > 1e-9;
    const bool nextFixed = nextIndex >= 0 && std::abs(bulgeAt((nextIndex - 1 + n) % n)) > 1e-9;

    const QPointF previousPoint = previousIndex >= 0 ? points->at(previousIndex) : QPointF();
    const QPointF nextPoint = nextIndex >= 0 ? points->at(nextIndex) : QPointF();
    const SegmentStretch stretch =
        stretchSegment(start, end, previousIndex >= 0 ? &previousPoint : nullptr,
                       nextIndex >= 0 ? &nextPoint : nullptr, dragOrigin, dragPosition,
                       previousFixed, nextFixed);
    if (result)
        *result = stretch;
    if (!stretch.valid)
        return false;
    // A closed list that repeats its first point as its last keeps both copies together.
    const bool repeatsFirst = closed && n > 2 && coincident(points->front(), points->back());
    const auto write = [&](int i, const QPointF& p) {
        (*points)[i] = p;
        if (repeatsFirst && i == 0)
            (*points)[n - 1] = p;
        else if (repeatsFirst && i == n - 1)
            (*points)[0] = p;
    };
    write(index, stretch.start);
    write(endIndex, stretch.end);
    return true;
}

} // namespace Corva::RelativeOrtho
