#include "dxf/read/painterpathpolygons.h"

#include <QPolygonF>

#include <cmath>

namespace Corva {

namespace {

double signedArea(const QList<Vec3>& p)
{
    const qsizetype n = p.size();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const Vec3& a = p[i];
        const Vec3& b = p[(i + 1) % n];
        sum += a.x * b.y - a.y * b.x;
    }
    return sum / 2.0;
}

QList<QList<Vec3>> collect(const QPainterPath& path, double minArea)
{
    QList<QPolygonF> polygons = path.toSubpathPolygons(QTransform());
    if (polygons.isEmpty())
        polygons = path.toFillPolygons(QTransform());
    QList<QList<Vec3>> out;
    for (const QPolygonF& poly : polygons) {
        QList<Vec3> pts;
        pts.reserve(poly.size());
        for (const QPointF& p : poly)
            pts.append(Vec3{p.x(), p.y(), 0.0});
        const QList<Vec3> cleaned = cleanedPolygon(pts, 1e-7);
        if (cleaned.size() >= 3 && !(std::abs(signedArea(cleaned)) <= minArea))
            out.append(cleaned);
    }
    return out;
}

} // namespace

QList<Vec3> cleanedPolygon(const QList<Vec3>& points, double tolerance)
{
    if (points.size() < 3)
        return points;
    QList<Vec3> kept;
    for (const Vec3& p : points)
        if (kept.isEmpty() || std::hypot(p.x - kept.last().x, p.y - kept.last().y) > tolerance)
            kept.append(p);
    if (kept.size() >= 2
        && std::hypot(kept.last().x - kept.first().x, kept.last().y - kept.first().y) <= tolerance)
        kept.removeLast();
    if (kept.size() < 3)
        return {};
    QList<Vec3> out;
    const qsizetype n = kept.size();
    for (qsizetype i = 0; i < n; ++i) {
        const Vec3& prev = kept[(i + n - 1) % n];
        const Vec3& p = kept[i];
        const Vec3& next = kept[(i + 1) % n];
        const double cross =
            (p.x - prev.x) * (next.y - prev.y) - (p.y - prev.y) * (next.x - prev.x);
        if (std::abs(cross) > tolerance)
            out.append(p);
    }
    return out.size() < 3 ? QList<Vec3>() : out;
}

QPainterPath pathFromPolygon(const QList<Vec3>& polygon)
{
    const QList<Vec3> cleaned = cleanedPolygon(polygon, 1e-7);
    QPainterPath path;
    if (cleaned.size() < 3)
        return path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(cleaned.first().x, cleaned.first().y);
    for (qsizetype i = 1; i < cleaned.size(); ++i)
        path.lineTo(cleaned[i].x, cleaned[i].y);
    path.closeSubpath();
    return path;
}

QList<QList<Vec3>> polygonsFromPath(const QPainterPath& path, double minArea)
{
    const QList<QList<Vec3>> a = collect(path, minArea);
    const QPainterPath simplified = path.simplified();
    if (!simplified.isEmpty()) {
        QList<QList<Vec3>> b = collect(simplified, minArea);
        if (b.size() > a.size())
            return b;
    }
    return a;
}

double pathArea(const QPainterPath& path, double minArea)
{
    if (path.isEmpty())
        return 0.0;
    double sum = 0.0;
    for (const QList<Vec3>& p : polygonsFromPath(path, minArea))
        sum += std::abs(signedArea(p));
    return sum;
}

QPainterPath positiveHalfPlanePath(const Vec3& P, const Vec3& D, const QRectF& bounds)
{
    const double L = std::hypot(D.x, D.y);
    QPainterPath path;
    if (!(L >= 1e-9))
        return path;
    double s = 20.0 * std::hypot(bounds.width(), bounds.height());
    if (!(s >= 1.0))
        s = 1.0;
    const QPointF u(D.x / L * s, D.y / L * s);
    const QPointF v(-u.y(), u.x());
    const QPointF p(P.x, P.y);
    path.setFillRule(Qt::WindingFill);
    path.moveTo(p + u - v);
    path.lineTo(p + u + v);
    path.lineTo(p + v);
    path.lineTo(p - v);
    path.closeSubpath();
    return path;
}

void SweepCut::cutAtSweep(double t, QPainterPath* keep, QPainterPath* rest) const
{
    const Vec3 P{base.x + normal.x * (t - t0), base.y + normal.y * (t - t0), 0.0};
    const Vec3 side = leftSide ? normal : Vec3{-normal.x, -normal.y, 0.0};
    const QRectF bounds = source.boundingRect();
    if (keep)
        *keep = source.intersected(positiveHalfPlanePath(P, side, bounds));
    if (rest)
        *rest = source.intersected(
            positiveHalfPlanePath(P, Vec3{-side.x, -side.y, 0.0}, bounds));
}

} // namespace Corva
