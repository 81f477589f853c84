#include "canvas/entities/cadprecisecurve.h"

#include "cad/construct/cadpick.h"
#include "model/entities/linedata.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Corva {

namespace CadPreciseCurve {

namespace {

constexpr double kErrorPx = 0.02;
// Radial error of a Bézier quarter-circle piece relative to R·Δ⁶.
constexpr double kBezierErrorFactor = 1.82e-5;
constexpr double kDeepZoomRadiusPx = 1'000'000.0;
constexpr double kChordSagittaPx = 0.05;
constexpr int kMaxPieces = 4096;
constexpr int kMaxDepth = 64;

struct Ellipse
{
    QPointF c;
    double rx;
    double ry;
    QPointF at(double t) const { return {c.x() + rx * std::cos(t), c.y() - ry * std::sin(t)}; }
};

QRectF spanned(const QPointF& a, const QPointF& b)
{
    return QRectF(a, b).normalized();
}

bool meets(const QRectF& a, const QRectF& b)
{
    // Closed rectangles: a degenerate (flat) box still meets the clip it touches.
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

void subdivide(QPainterPath& path, const Ellipse& el, double R, double tolerance, const QRectF& clip,
               double p, const QPointF& P, double e, const QPointF& E, int depth)
{
    const double s4 = std::sin((e - p) / 4.0);
    const double sagitta = 2.0 * R * s4 * s4;
    if (depth >= kMaxDepth || sagitta <= tolerance
        || !meets(spanned(P, E).adjusted(-sagitta, -sagitta, sagitta, sagitta), clip)) {
        path.lineTo(E);
        return;
    }
    const double m = (p + e) / 2.0;
    const QPointF M = el.at(m);
    subdivide(path, el, R, tolerance, clip, p, P, m, M, depth + 1);
    subdivide(path, el, R, tolerance, clip, m, M, e, E, depth + 1);
}

} // namespace

double maxPieceAngle(double radius, double scale)
{
    constexpr double quarter = std::numbers::pi / 2.0;
    const double rPx = scale * radius;
    if (rPx > kErrorPx) {
        const double a = std::pow(kErrorPx / (rPx * kBezierErrorFactor), 1.0 / 6.0);
        if (std::isfinite(a) && a > 1e-6)
            return std::min(a, quarter);
    }
    return quarter;
}

bool appendSweep(QPainterPath& path, const QPointF& centre, double rx, double ry, double startAngle,
                 double sweep, double scale, std::optional<QPointF> exactStart,
                 std::optional<QPointF> exactEnd, const QRectF& clip)
{
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()) || !std::isfinite(startAngle)
        || !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(sweep))
        return false;
    if (!(std::abs(sweep) > 1e-12) || !(rx > 0.0) || !(ry > 0.0) || !(scale > 0.0) || !std::isfinite(scale))
        return false;
    const Ellipse el{centre, rx, ry};
    const double R = std::max(rx, ry);
    const double a = maxPieceAngle(R, scale);
    const int n = static_cast<int>(std::clamp(std::ceil(std::abs(sweep) / a), 1.0, double(kMaxPieces)));

    QPointF prev = exactStart.value_or(el.at(startAngle));
    if (path.elementCount() == 0)
        path.moveTo(prev);
    const bool refine = scale * R > kDeepZoomRadiusPx && !clip.isEmpty();
    const double tolerance = kChordSagittaPx / scale;
    double p = startAngle;
    for (int i = 1; i <= n; ++i) {
        const double e = startAngle + sweep * i / n;
        const QPointF end = (i == n && exactEnd) ? *exactEnd : el.at(e);
        const double k = 4.0 / 3.0 * std::tan((e - p) / 4.0);
        const QPointF c1(prev.x() - k * std::sin(p) * rx, prev.y() - k * std::cos(p) * ry);
        const QPointF c2(end.x() + k * std::sin(e) * rx, end.y() + k * std::cos(e) * ry);
        bool refined = false;
        if (refine) {
            const double x0 = std::min({prev.x(), c1.x(), c2.x(), end.x()});
            const double x1 = std::max({prev.x(), c1.x(), c2.x(), end.x()});
            const double y0 = std::min({prev.y(), c1.y(), c2.y(), end.y()});
            const double y1 = std::max({prev.y(), c1.y(), c2.y(), end.y()});
            if (meets(QRectF(QPointF(x0, y0), QPointF(x1, y1)), clip)) {
                subdivide(path, el, R, tolerance, clip, p, prev, e, end, 0);
                refined = true;
            }
        }
        if (!refined)
            path.cubicTo(c1, c2, end);
        prev = end;
        p = e;
    }
    return true;
}

QPainterPath ellipse(const QPointF& centre, double rx, double ry, double scale, const QRectF& clip,
                     double rotation, bool clockwise)
{
    QTransform placement;
    placement.translate(centre.x(), centre.y());
    placement.rotateRadians(rotation);
    QRectF localClip;
    if (clip.width() != 0.0 || clip.height() != 0.0) {
        bool invertible = false;
        const QTransform inverse = placement.inverted(&invertible);
        if (invertible)
            localClip = inverse.mapRect(clip);
    }
    QPainterPath local;
    const double turn = 2.0 * std::numbers::pi;
    const QPointF seam(rx, 0.0);
    if (!appendSweep(local, QPointF(0, 0), rx, ry, 0.0, clockwise ? -turn : turn, scale, seam, seam, localClip))
        return {};
    local.closeSubpath();
    return placement.map(local);
}

} // namespace CadPreciseCurve

QPainterPath canvasEllipseArcScreenPath(const LineData& line, const QPointF& screenCentre, double rx,
                                        double ry, const QRectF& screenClip)
{
    const double r = std::atan2(line.major_axis_y, line.major_axis_x);
    const double span = std::abs(line.end_angle - line.start_angle);
    if (span <= 1e-9 || span >= 359.999999999)
        return CadPreciseCurve::ellipse(screenCentre, rx, ry, 1.0, screenClip, -r, false);
    double sweep = std::fmod(line.end_angle - line.start_angle, 360.0);
    if (sweep <= 0.0)
        sweep += 360.0;
    constexpr double deg = std::numbers::pi / 180.0;
    return CadPick::ellipsePath(screenCentre, rx, ry, -line.start_angle * deg, -sweep * deg, -r, 1.0);
}

} // namespace Corva
