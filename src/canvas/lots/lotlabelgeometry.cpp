#include "canvas/lots/lotlabelgeometry.h"

#include "dxf/write/dxfgeometry.h"

#include "canvas/lots/lotlabelmeasures.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

double len(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

QPointF unit(const QPointF& from, const QPointF& to)
{
    const QPointF d = to - from;
    const double l = len(d);
    return l < 1e-12 ? QPointF() : d / l;
}

} // namespace

QPointF vertexLabelDirection(const QPointF& previous, const QPointF& vertex, const QPointF& next,
                             const QPointF& interiorPoint, const QPointF& sharedDirection)
{
    if (len(sharedDirection) > 1e-9)
        return sharedDirection / len(sharedDirection);
    const QPointF a = unit(vertex, previous);
    const QPointF b = unit(vertex, next);
    QPointF u;
    if (len(a) <= 1e-9 || len(b) <= 1e-9) {
        u = vertex - interiorPoint;
    } else {
        u = a + b;
        if (len(u) < 1e-9)
            u = QPointF(-b.y(), b.x());
        u /= len(u);
        if (dot(u, interiorPoint - vertex) > 0.0)
            u = -u;
    }
    const double l = len(u);
    if (!(l >= 1e-9))
        return {0.7071067811865475, 0.7071067811865475};
    return u / l;
}

double vertexLabelOffset(double circleRadius, double labelDistance, double textHeight, const QPointF& u,
                         const QString& text, double widthRatio)
{
    double e = 0.0;
    const double h = textHeight;
    if (h > 1e-9 && !text.isEmpty()) {
        const double n = text.size();
        e = 0.5 * (std::abs(u.x()) * std::max(1.2 * h, 0.65 * h * n * widthRatio) + 1.2 * h * std::abs(u.y()));
    }
    return std::max(circleRadius, 0.0) + std::max(labelDistance, 0.0) + e;
}

QPointF vertexLabelAnchor(const QPointF& vertex, QPointF u, double offset, const QPainterPath& boundary)
{
    if (len(u) > 0.0)
        u /= len(u);
    if (offset > 1e-9 && !boundary.isEmpty()) {
        if (boundary.contains(vertex + offset * u) && !boundary.contains(vertex - offset * u))
            u = -u;
    }
    return vertex + offset * u;
}

QPointF sideLabelDirection(const QPointF& m, const QPointF& t, double offset, const QPainterPath& boundary,
                           bool outside)
{
    if (offset <= 1e-9 || boundary.isEmpty())
        return t;
    const bool plusInside = boundary.contains(m + offset * t);
    const bool minusInside = boundary.contains(m - offset * t);
    if (outside)
        return (!plusInside || minusInside) ? t : -t;
    return (!plusInside && minusInside) ? -t : t;
}

QPointF sideInwardNormal(const QPointF& a, const QPointF& b, const QPointF& m, const QPointF& interiorPoint)
{
    const QPointF d = b - a;
    const double l = len(d);
    if (l <= 0.0)
        return {};
    QPointF t(-d.y() / l, d.x() / l);
    if (dot(t, interiorPoint - m) < 0.0)
        t = -t;
    return t;
}

double uprightTextAngle(double degrees)
{
    return std::abs(degrees) > 90.0 ? degrees + 180.0 : degrees;
}

QString sideDistanceText(double length, int decimals, bool arc)
{
    const int d = std::max(decimals, 0);
    const QString number = QString::number(roundedSideLength(length, d), 'f', d);
    return arc ? QStringLiteral("⌒%1").arg(number) : number;
}

double angleTextAngleDegrees(const QPointF& vertex, const QPointF& directionPoint, bool leader)
{
    if (leader || len(directionPoint - vertex) <= 1e-12)
        return 0.0;
    const QPointF d = directionPoint - vertex;
    // Across the direction to the vertex, read upright: the rule the DXF angle labels use.
    return uprightTextAngleDeg(std::atan2(d.y(), d.x()) * 180.0 / M_PI + 90.0);
}

QPointF angleHandlePoint(const QPointF& vertex, double radius, double startDeg, double endDeg)
{
    double span = std::fmod(endDeg - startDeg, 360.0);
    if (span < 0.0)
        span += 360.0;
    const double mid = (startDeg + span / 2.0) * M_PI / 180.0;
    return vertex + radius * QPointF(std::cos(mid), std::sin(mid));
}

SmallTextScale smallTextScale(double height, double viewScale)
{
    SmallTextScale out;
    out.fontScale = viewScale;
    const double p = std::max(height, 0.0) * std::max(viewScale, 0.0);
    if (std::isfinite(p) && p > 0.0 && p < 8.0) {
        out.factor = std::max(p / 8.0, 1e-6);
        if (height > 0.0)
            out.fontScale = 8.0 / height;
    }
    return out;
}

CentralStackLayout centralStackLayout(const QPointF& centre, const QList<double>& heights, const QList<int>& lines,
                                      double rotationDeg, bool centroidShown, double nameHeight,
                                      double centroidSize)
{
    CentralStackLayout out;
    const qsizetype n = std::min(heights.size(), lines.size());
    QList<double> H;
    double total = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        H.append(heights[i] * 1.3 * std::max(lines[i], 1));
        total += H.last();
    }
    const double r = rotationDeg * M_PI / 180.0;
    const QPointF up(-std::sin(r), std::cos(r));
    out.centre = centre;
    if (centroidShown) {
        const double size = std::isfinite(centroidSize) ? centroidSize : 0.0;
        out.centre += up * (0.3 * nameHeight + total / 2.0 + std::max(size, 0.05));
    }
    const double a = std::fmod(std::abs(rotationDeg), 360.0);
    const double f = ((a >= 85.0 && a <= 95.0) || (a >= 265.0 && a <= 275.0)) ? 1.3 : 1.0;
    if (n == 0)
        return out;
    double y = total / 2.0 - H[0] / 2.0;
    for (qsizetype i = 0; i < n; ++i) {
        out.offsets.append(y);
        if (i + 1 < n)
            y -= f * (H[i] + H[i + 1]) / 2.0;
    }
    return out;
}

int unionFindRoot(QList<int>& parents, int element)
{
    while (parents[element] != element) {
        parents[element] = parents[parents[element]];
        element = parents[element];
    }
    return element;
}

QPointF blockFrameMap(const QRectF& bounds, const QPointF& world)
{
    const QPointF c = bounds.center();
    const double s = 480.0 / std::max(std::max(bounds.width(), bounds.height()), 1e-6);
    return {(world.x() - c.x()) * s, -(world.y() - c.y()) * s};
}

} // namespace Corva
