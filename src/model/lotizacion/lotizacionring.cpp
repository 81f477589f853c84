#include "model/lotizacion/lotizacionring.h"

#include <cmath>

namespace Corva {

namespace {

constexpr double kSamePoint = 1e-9;

double planDistance(const Vec3& a, const Vec3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

QList<Vec3> lotizacionNormalizeRing(const QList<Vec3>& points)
{
    QList<Vec3> out;
    out.reserve(points.size());
    for (const Vec3& p : points) {
        if (out.isEmpty() || planDistance(p, out.last()) > kSamePoint)
            out.append(p);
    }
    if (out.size() > 1 && planDistance(out.last(), out.first()) <= kSamePoint)
        out.removeLast();
    return out;
}

double lotizacionPolygonArea(const QList<Vec3>& ring)
{
    const QList<Vec3> r = lotizacionNormalizeRing(ring);
    const qsizetype n = r.size();
    if (n < 3)
        return 0.0;
    const Vec3& p0 = r.first();
    double sum = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const Vec3& a = r.at(i);
        const Vec3& b = r.at((i + 1) % n);
        const double ax = a.x - p0.x, ay = a.y - p0.y;
        const double bx = b.x - p0.x, by = b.y - p0.y;
        sum += ax * by - ay * bx;
    }
    return 0.5 * sum;
}

double lotizacionPolygonPerimeter(const QList<Vec3>& ring)
{
    const QList<Vec3> r = lotizacionNormalizeRing(ring);
    const qsizetype n = r.size();
    if (n < 2)
        return 0.0;
    double sum = 0.0;
    for (qsizetype i = 0; i + 1 < n; ++i)
        sum += planDistance(r.at(i), r.at(i + 1));
    return sum + planDistance(r.first(), r.last());
}

QPointF lotizacionPolygonCentroid(const QList<Vec3>& ring)
{
    const QList<Vec3> r = lotizacionNormalizeRing(ring);
    const qsizetype n = r.size();
    if (n == 0)
        return QPointF(0.0, 0.0);
    const Vec3& p0 = r.first();
    double s = 0.0, cx = 0.0, cy = 0.0, meanX = 0.0, meanY = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const double dx0 = r.at(i).x - p0.x, dy0 = r.at(i).y - p0.y;
        const qsizetype j = i + 1;
        const double dx1 = j < n ? r.at(j).x - p0.x : 0.0;
        const double dy1 = j < n ? r.at(j).y - p0.y : 0.0;
        const double c = dx0 * dy1 - dy0 * dx1;
        s += c;
        cx += (dx0 + dx1) * c;
        cy += (dy0 + dy1) * c;
        meanX += dx0;
        meanY += dy0;
    }
    if (std::abs(s) < 1e-12)
        return QPointF(p0.x + meanX / double(n), p0.y + meanY / double(n));
    return QPointF(p0.x + cx / (3.0 * s), p0.y + cy / (3.0 * s));
}

bool lotizacionRingIsClosed(const QList<Vec3>& points, double tolerance)
{
    if (points.size() < 4)
        return false;
    const double d = planDistance(points.first(), points.last());
    return !std::isnan(d) && d <= tolerance;
}

} // namespace Corva
