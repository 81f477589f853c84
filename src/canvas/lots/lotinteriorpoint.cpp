#include "canvas/lots/lotinteriorpoint.h"

#include "canvas/canvasgeometry.h"
#include "model/lot/lotinteriorpoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

namespace {

// Strictly inside: a point on an edge does not count.
bool strictlyInside(const QPointF& c, const QList<QPointF>& ring)
{
    return !pointOnRingBoundary(c, ring) && pointInRing(c, ring);
}

} // namespace

QPointF safeInteriorPoint(const QList<Vertex>& ring)
{
    const qsizetype n = ring.size();
    if (n == 0)
        return {};
    QList<QPointF> pts;
    pts.reserve(n);
    QPointF sum;
    bool bulged = false;
    for (const Vertex& v : ring) {
        pts.append(QPointF(v.pos.x, v.pos.y));
        sum += pts.last();
        bulged = bulged || std::abs(v.bulge) > 1e-10;
    }
    const QPointF mean = sum / double(n);
    if (n <= 2)
        return mean;
    const QPointF c = polygonCentroidPoint(ring);
    bool inside = false;
    if (bulged) {
        const QList<QPointF> sampled = sampledWorldPathPoints(ring, true, 0.01, 1024);
        inside = sampled.size() >= 3 && strictlyInside(c, sampled);
    } else {
        inside = strictlyInside(c, pts);
    }
    if (inside)
        return c;

    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    for (const QPointF& p : std::as_const(pts)) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    if (std::max(maxX - minX, 0.0) < 1e-9 && std::max(maxY - minY, 0.0) < 1e-9)
        return mean;
    // Scanlines between the vertex heights nearest the middle, then stepping away from it.
    if (const std::optional<Vec3> hit = scanlineInteriorPoint(pts, c.x()))
        return QPointF(hit->x, hit->y);
    if (pointInPolygonInclusive(c, ring))
        return c;
    const QPointF box(0.5 * (minX + maxX), 0.5 * (minY + maxY));
    if (pointInPolygonInclusive(box, ring))
        return box;
    return mean;
}

} // namespace Corva
