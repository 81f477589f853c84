#include "canvas/terrain/terraintinedges.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

bool validIndex(int i, qsizetype count)
{
    return i >= 0 && i < count;
}

std::uint64_t edgeKey(int a, int b)
{
    const auto lo = static_cast<std::uint32_t>(std::min(a, b));
    const auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (std::uint64_t(lo) << 32) | hi;
}

QPointF planar(const Vec3& v)
{
    return QPointF(v.x, v.y);
}

} // namespace

QList<std::uint64_t> buildTinUniqueEdges(const TerrainTinSurface& tin)
{
    QList<std::uint64_t> keys;
    keys.reserve(tin.triangles.size() * 3);
    const qsizetype n = tin.vertices.size();
    for (const TerrainTinTriangle& t : tin.triangles) {
        if (!validIndex(t.a, n) || !validIndex(t.b, n) || !validIndex(t.c, n))
            continue;
        keys << edgeKey(t.a, t.b) << edgeKey(t.b, t.c) << edgeKey(t.c, t.a);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

TinEdgeHit closestTinEdge(const TerrainTinSurface& tin, const QPointF& p, double tolerance)
{
    TinEdgeHit best;
    const qsizetype n = tin.vertices.size();
    for (const TerrainTinTriangle& t : tin.triangles) {
        for (const auto& [a, b] : {std::pair{t.a, t.b}, std::pair{t.b, t.c}, std::pair{t.c, t.a}}) {
            if (a == b || !validIndex(a, n) || !validIndex(b, n))
                continue;
            const QPointF pa = planar(tin.vertices.at(a));
            const QPointF pb = planar(tin.vertices.at(b));
            const QRectF box = QRectF(pa, pb).normalized().adjusted(-tolerance, -tolerance, tolerance, tolerance);
            if (!(p.x() >= box.left() && p.x() <= box.right() && p.y() >= box.top() && p.y() <= box.bottom()))
                continue;
            const QPointF d = pb - pa;
            const double l2 = d.x() * d.x() + d.y() * d.y();
            const double s = l2 < 1e-12 ? 0.0 : std::clamp(QPointF::dotProduct(p - pa, d) / l2, 0.0, 1.0);
            const QPointF nearest = pa + s * d;
            const double distance = std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
            if (distance < best.distance)
                best = {a, b, nearest, distance};
        }
    }
    return best;
}

int closestTinVertex(const TerrainTinSurface& tin, const QPointF& p, double* distance)
{
    if (distance)
        *distance = 1e18;
    int best = -1;
    double bestD2 = 0.0;
    const qsizetype n = tin.vertices.size();
    for (const TerrainTinTriangle& t : tin.triangles) {
        for (int i : {t.a, t.b, t.c}) {
            if (!validIndex(i, n))
                continue;
            const QPointF v = planar(tin.vertices.at(i));
            const double d2 = (v.x() - p.x()) * (v.x() - p.x()) + (v.y() - p.y()) * (v.y() - p.y());
            if (best < 0 || d2 < bestD2) {
                best = i;
                bestD2 = d2;
            }
        }
    }
    if (best >= 0 && distance)
        *distance = std::sqrt(bestD2);
    return best;
}

} // namespace Corva
