#include "cad/kit/labels/lotangledimension.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

double normalized(double deg)
{
    return LotAngleLabelDetail::normalizedDegrees(deg);
}

QPointF onCircle(const QPointF& c, double r, double deg)
{
    const double a = qDegreesToRadians(deg);
    return c + r * QPointF(std::cos(a), std::sin(a));
}

// Angle in degrees that a chord of the arrow size subtends at the centre (at most 180).
double arrowAngle(double radius, double arrowSize)
{
    if (radius <= 0.0 || arrowSize <= 0.0)
        return 0.0;
    return qRadiansToDegrees(2.0 * std::asin(std::min(arrowSize / (2.0 * radius), 1.0)));
}

// Box frame coordinates (u along the text, v across) of a point.
QPointF inBoxFrame(const QPointF& p, const LotAngleTextBox& box)
{
    const QPointF d = p - box.center;
    const double a = qDegreesToRadians(box.angle);
    return QPointF(d.x() * std::cos(a) + d.y() * std::sin(a), -d.x() * std::sin(a) + d.y() * std::cos(a));
}

double textDirection(const QPointF& centre, const LotAngleTextBox& box)
{
    return qRadiansToDegrees(std::atan2(box.center.y() - centre.y(), box.center.x() - centre.x()));
}

} // namespace

namespace LotAngleLabelDetail {

double normalizedDegrees(double degrees)
{
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0)
        r += 360.0;
    return r;
}

void placeArrows(LotAngleDimensionGraphics* g, const QPointF& centre, double radius, double start,
                 double end, double alpha, double arrowSize, bool inside)
{
    if (!g)
        return;
    g->arrowsInside = inside;
    const double sigma = inside ? alpha : -alpha;
    const double h = arrowSize / 6.0;
    auto arrow = [&](double tipAngle, double baseAngle, QPointF& tip, QPointF& a, QPointF& b) {
        tip = onCircle(centre, radius, tipAngle);
        const QPointF base = onCircle(centre, radius, baseAngle);
        const QPointF d = base - tip;
        const double len = std::hypot(d.x(), d.y());
        const QPointF n = len > 0.0 ? QPointF(-d.y(), d.x()) / len : QPointF();
        a = base + n * h;
        b = base - n * h;
    };
    arrow(start, start + sigma, g->arrow1Tip, g->arrow1BaseA, g->arrow1BaseB);
    arrow(end, end - sigma, g->arrow2Tip, g->arrow2BaseA, g->arrow2BaseB);
}

QList<LotAngleArcSpan> boxCoveredSpans(const QPointF& centre, double radius, double base,
                                       double from, double to, const LotAngleTextBox& box)
{
    QList<LotAngleArcSpan> spans;
    if (!(to - from > 1e-9) || box.halfWidth <= 0.0 || box.halfHeight <= 0.0)
        return spans;
    auto inside = [&](double theta) {
        const QPointF q = inBoxFrame(onCircle(centre, radius, base + theta), box);
        return std::abs(q.x()) <= box.halfWidth && std::abs(q.y()) <= box.halfHeight;
    };
    // Bounded by the callers' sweeps (at most 360 degrees): at most 1440 samples.
    const int n = std::max(static_cast<int>(std::ceil(4.0 * std::min(to - from, 360.0))), 64);
    auto at = [&](int i) { return from + (to - from) * i / n; };
    bool prevState = inside(at(0));
    bool open = prevState;
    double spanStart = from;
    for (int i = 1; i <= n; ++i) {
        const double t = at(i);
        const bool state = inside(t);
        if (state != prevState) {
            double lo = at(i - 1);
            double hi = t;
            for (int k = 0; k < 60; ++k) {
                const double mid = (lo + hi) / 2.0;
                if (inside(mid) == prevState)
                    lo = mid;
                else
                    hi = mid;
            }
            const double boundary = (lo + hi) / 2.0;
            if (state) {
                open = true;
                spanStart = boundary;
            } else if (open) {
                spans.append({spanStart, boundary - spanStart});
                open = false;
            }
        }
        prevState = state;
    }
    if (open)
        spans.append({spanStart, to - spanStart});
    return spans;
}

} // namespace LotAngleLabelDetail

LotAngleDimensionGraphics lotAngleDimensionGraphics(const QPointF& centre, double radius,
                                                    double start, double end, double arrowSize)
{
    LotAngleDimensionGraphics g;
    const double sweep = normalized(end - start);
    if (!(radius > 0.0) || !(sweep > 1e-9))
        return g;
    g.valid = true;
    const double alpha = arrowAngle(radius, arrowSize);
    if (arrowSize > 0.0 && alpha > 0.0) {
        const bool outside = sweep + 1e-9 < 2.0 * alpha;
        LotAngleLabelDetail::placeArrows(&g, centre, radius, start, end, alpha, arrowSize, !outside);
        if (outside) {
            g.spans = {{start, sweep}, {start - 2.0 * alpha, alpha}, {start + sweep + alpha, alpha}};
        } else if (sweep - 2.0 * alpha > 1e-9) {
            g.spans = {{start + alpha, sweep - 2.0 * alpha}};
        }
    } else if (arrowSize <= 0.0) {
        g.spans = {{start, sweep}};
    }
    return g;
}

LotAngleDimensionGraphics lotAngleDimensionGraphics(const QPointF& centre, double radius,
                                                    double start, double end, double arrowSize,
                                                    const LotAngleTextBox& box)
{
    using namespace LotAngleLabelDetail;
    LotAngleDimensionGraphics g = lotAngleDimensionGraphics(centre, radius, start, end, arrowSize);
    const double alpha = arrowAngle(radius, arrowSize);
    if (radius <= 0.0 || arrowSize <= 0.0 || !g.valid || alpha <= 0.0)
        return g;
    const double sweep = normalized(end - start);
    const double arcEnd = start + sweep;
    const double m = normalized(start - textDirection(centre, box));
    if (m > 1e-9 && sweep + m < 359.999999999) {
        if (std::min(360.0 - sweep - m, m) > 90.000000001)
            return g;
        const double hw = std::max(box.halfWidth - box.margin, 0.0);
        const double hh = std::max(box.halfHeight - box.margin, 0.0);
        const QPointF q = inBoxFrame(centre, box);
        const double u = std::abs(q.x());
        const double v = std::abs(q.y());
        const double nearD = std::hypot(std::max(u - hw, 0.0), std::max(v - hh, 0.0));
        const double farD = std::hypot(hw + u, hh + v);
        if (nearD <= radius && radius <= farD) {
            placeArrows(&g, centre, radius, start, end, alpha, arrowSize, true);
            g.spans.clear();
            if (sweep - 2.0 * alpha > 1e-9)
                g.spans.append({start + alpha, sweep - 2.0 * alpha});
        }
        return g;
    }
    const QList<LotAngleArcSpan> covered = boxCoveredSpans(centre, radius, start, 0.0, sweep, box);
    if (covered.isEmpty())
        return g;
    if (covered.first().startAngle + 1e-9 < alpha
        || sweep - (covered.last().startAngle + covered.last().sweep) + 1e-9 < alpha) {
        placeArrows(&g, centre, radius, start, end, alpha, arrowSize, false);
        g.spans = {{start, sweep}, {start - 2.0 * alpha, alpha}, {arcEnd + alpha, alpha}};
        return g;
    }
    g.spans.clear();
    double t = alpha;
    for (const LotAngleArcSpan& gap : boxCoveredSpans(centre, radius, start, alpha, sweep - alpha, box)) {
        if (gap.startAngle - t > 1e-9)
            g.spans.append({start + t, gap.startAngle - t});
        t = gap.startAngle + gap.sweep;
    }
    if (sweep - alpha - t > 1e-9)
        g.spans.append({start + t, sweep - alpha - t});
    return g;
}

LotAngleDimensionGraphics lotAngleLeaderDimensionGraphics(const QPointF& centre, double radius,
                                                          double start, double end,
                                                          double arrowSize,
                                                          const LotAngleTextBox& box)
{
    const double d = normalized(textDirection(centre, box) - start);
    const double sweep = normalized(end - start);
    if (d <= sweep + 1e-9
        && !LotAngleLabelDetail::boxCoveredSpans(centre, radius, start, 0.0, sweep, box).isEmpty())
        return lotAngleDimensionGraphics(centre, radius, start, end, arrowSize, box);
    return lotAngleDimensionGraphics(centre, radius, start, end, arrowSize);
}

QPainterPath lotAngleArcSpanLocalPath(const QPointF& centre, double radius,
                                      const LotAngleArcSpan& span, const QTransform& t)
{
    QPainterPath path;
    if (!(radius > 0.0) || !(span.sweep > 1e-9))
        return path;
    const QPointF c = t.map(centre);
    const QPointF x = t.map(centre + QPointF(1, 0)) - c;
    const QPointF y = t.map(centre + QPointF(0, 1)) - c;
    const double m = std::hypot(x.x(), x.y());
    const double o = std::hypot(y.x(), y.y());
    const bool uniform = t.type() != QTransform::TxProject && m > 1e-12
                         && std::abs(m - o) <= std::max(m, o) * 1e-9
                         && std::abs(QPointF::dotProduct(x, y)) <= m * o * 1e-9;
    if (uniform) {
        const double rot = qRadiansToDegrees(std::atan2(x.y(), x.x()));
        const double r = radius * m;
        const QRectF rect(c.x() - r, c.y() - r, 2.0 * r, 2.0 * r);
        const bool flipped = x.x() * y.y() - y.x() * x.y() < 0.0;
        const double a0 = flipped ? span.startAngle - rot : -(rot + span.startAngle);
        path.arcMoveTo(rect, a0);
        path.arcTo(rect, a0, flipped ? span.sweep : -span.sweep);
        return path;
    }
    // Bounded: spans never exceed a full turn plus tails, so at most a few hundred segments.
    const int k = std::max(static_cast<int>(std::ceil(std::min(span.sweep, 720.0))), 8);
    for (int j = 0; j <= k; ++j) {
        const QPointF p = t.map(onCircle(centre, radius, span.startAngle + span.sweep * j / k));
        if (j == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    return path;
}

std::pair<QPainterPath, QPainterPath> lotAngleDimensionLocalPaths(
    const QPointF& centre, double radius, const LotAngleDimensionGraphics& g, double arrowSize,
    const QTransform& t, const LotAngleLeader* leader)
{
    QPainterPath stroke;
    QPainterPath fill;
    if (!g.valid)
        return {stroke, fill};
    for (const LotAngleArcSpan& s : g.spans)
        stroke.addPath(lotAngleArcSpanLocalPath(centre, radius, s, t));
    if (leader && leader->valid) {
        stroke.moveTo(t.map(leader->arcPoint));
        stroke.lineTo(t.map(leader->elbow));
        stroke.lineTo(t.map(leader->textPoint));
    }
    if (arrowSize > 0.0) {
        fill.setFillRule(Qt::WindingFill);
        fill.addPolygon(QPolygonF{t.map(g.arrow1Tip), t.map(g.arrow1BaseA), t.map(g.arrow1BaseB),
                                  t.map(g.arrow1Tip)});
        fill.closeSubpath();
        fill.addPolygon(QPolygonF{t.map(g.arrow2Tip), t.map(g.arrow2BaseA), t.map(g.arrow2BaseB),
                                  t.map(g.arrow2Tip)});
        fill.closeSubpath();
    }
    return {stroke, fill};
}

} // namespace Corva
