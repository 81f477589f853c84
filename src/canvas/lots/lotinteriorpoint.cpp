#include "canvas/lots/lotinteriorpoint.h"

#include "canvas/canvasgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

namespace {

// Strict containment: a point on an edge is not inside; even-odd ray cast to the right.
bool strictlyInside(const QPointF& c, const QList<QPointF>& ring)
{
    const qsizetype n = ring.size();
    bool inside = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& s = ring[i];
        const QPointF& t = ring[(i + 1) % n];
        const QPointF e = t - s;
        const QPointF d = c - s;
        const double cross = e.x() * d.y() - e.y() * d.x();
        const double dot = e.x() * d.x() + e.y() * d.y();
        const double len2 = e.x() * e.x() + e.y() * e.y();
        if (std::abs(cross) <= 1e-9 && dot >= -1e-9 && dot <= len2 + 1e-9)
            return false;
        if ((s.y() > c.y()) != (t.y() > c.y())) {
            const double x = s.x() + (c.y() - s.y()) / (t.y() - s.y()) * (t.x() - s.x());
            if (c.x() < x)
                inside = !inside;
        }
    }
    return inside;
}

} // namespace

bool interiorScanlineMidpoint(const QList<QPointF>& ring, double y, double referenceX, QPointF* out)
{
    const qsizetype n = ring.size();
    QList<double> xs;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& p = ring[i];
        const QPointF& q = ring[(i + 1) % n];
        const double a = p.y(), b = q.y();
        if ((a <= y && y < b) || (b <= y && y < a))
            xs.append(p.x() + (y - a) / (b - a) * (q.x() - p.x()));
    }
    if (xs.size() < 2)
        return false;
    std::sort(xs.begin(), xs.end());
    bool have = false;
    double bestWidth = 0.0, bestMid = 0.0;
    for (qsizetype i = 0; i + 1 < xs.size(); i += 2) {
        const double w = xs[i + 1] - xs[i];
        if (w < 1e-9)
            continue;
        const double mid = 0.5 * (xs[i] + xs[i + 1]);
        if (!have || w > bestWidth + 1e-9
            || (std::abs(w - bestWidth) <= 1e-9 && std::abs(mid - referenceX) < std::abs(bestMid - referenceX))) {
            have = true;
            bestWidth = w;
            bestMid = mid;
        }
    }
    if (have && out)
        *out = QPointF(bestMid, y);
    return have;
}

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
    const double width = std::max(maxX - minX, 0.0);
    const double height = std::max(maxY - minY, 0.0);
    if (width < 1e-9 && height < 1e-9)
        return mean;
    const double mid = 0.5 * (minY + maxY);
    double lo = minY, hi = maxY;
    bool haveLo = false, haveHi = false;
    for (const QPointF& p : std::as_const(pts)) {
        if (p.y() < mid && (!haveLo || p.y() > lo)) {
            lo = p.y();
            haveLo = true;
        }
        if (p.y() > mid && (!haveHi || p.y() < hi)) {
            hi = p.y();
            haveHi = true;
        }
    }
    const double y0 = hi - lo > 1e-9 ? 0.5 * (lo + hi) : mid;
    QPointF hit;
    if (interiorScanlineMidpoint(pts, y0, c.x(), &hit))
        return hit;
    const double step = height / 24.0;
    if (step > 1e-9) {
        for (int k = 1; k <= 12; ++k) {
            const double below = y0 - k * step;
            if (below > minY + 1e-9 && interiorScanlineMidpoint(pts, below, c.x(), &hit))
                return hit;
            const double above = y0 + k * step;
            if (above < maxY - 1e-9 && interiorScanlineMidpoint(pts, above, c.x(), &hit))
                return hit;
        }
    }
    if (pointInPolygonInclusive(c, ring))
        return c;
    const QPointF box(0.5 * (minX + maxX), mid);
    if (pointInPolygonInclusive(box, ring))
        return box;
    return mean;
}

} // namespace Corva
