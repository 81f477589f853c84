#include "model/lot/lotinteriorpoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

bool pointOnRingBoundary(const QPointF& t, const QList<QPointF>& ring)
{
    const qsizetype m = ring.size();
    for (qsizetype i = 0; i < m; ++i) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[(i + 1) % m];
        const double ex = b.x() - a.x();
        const double ey = b.y() - a.y();
        const double dx = t.x() - a.x();
        const double dy = t.y() - a.y();
        const double cross = ex * dy - dx * ey;
        const double dot = ex * dx + ey * dy;
        if (std::abs(cross) <= 1e-9 && dot >= -1e-9 && dot <= ex * ex + ey * ey + 1e-9)
            return true;
    }
    return false;
}

bool pointInRing(const QPointF& t, const QList<QPointF>& ring)
{
    const qsizetype m = ring.size();
    bool inside = false;
    for (qsizetype i = 0, j = m - 1; i < m; j = i++) {
        const double xi = ring[i].x(), yi = ring[i].y();
        const double xj = ring[j].x(), yj = ring[j].y();
        if ((yi > t.y()) != (yj > t.y()) && t.x() < xi + (t.y() - yi) * (xj - xi) / (yj - yi))
            inside = !inside;
    }
    return inside;
}

namespace {

// The widest inside span of one horizontal line, or nothing.
std::optional<Vec3> spanAt(const QList<QPointF>& ring, double y, double referenceX,
                           std::vector<double>& xs)
{
    xs.clear();
    const qsizetype m = ring.size();
    for (qsizetype i = 0; i < m; ++i) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[(i + 1) % m];
        if ((a.y() <= y && y < b.y()) || (b.y() <= y && y < a.y()))
            xs.push_back(a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x()));
    }
    if (xs.size() < 2)
        return std::nullopt;
    std::sort(xs.begin(), xs.end());
    bool found = false;
    double bestWidth = 0.0;
    double bestMid = 0.0;
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        const double width = xs[k + 1] - xs[k];
        if (!(width > 1e-9))
            continue;
        const double mid = 0.5 * (xs[k] + xs[k + 1]);
        if (!found || width > bestWidth + 1e-9) {
            found = true;
            bestWidth = width;
            bestMid = mid;
        } else if (std::abs(width - bestWidth) <= 1e-9 &&
                   std::abs(mid - referenceX) < std::abs(bestMid - referenceX)) {
            bestWidth = width;
            bestMid = mid;
        }
    }
    if (!found)
        return std::nullopt;
    return Vec3{bestMid, y, 0.0};
}

} // namespace

std::optional<Vec3> scanlineInteriorPoint(const QList<QPointF>& ring, double referenceX)
{
    if (ring.isEmpty())
        return std::nullopt;
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    for (const QPointF& p : ring) {
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const double mid = 0.5 * (minY + maxY);
    // Start between the two vertex heights nearest the middle, so the first line does not
    // graze a vertex.
    double lo = minY;
    double hi = maxY;
    bool haveLo = false;
    bool haveHi = false;
    for (const QPointF& p : ring) {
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

    std::vector<double> xs;
    xs.reserve(16);
    if (auto hit = spanAt(ring, y0, referenceX, xs))
        return hit;
    const double height = maxY - minY;
    const double step = height / 24.0;
    if (height > 1e-9 && step > 1e-9) {
        for (int k = 1; k <= 12; ++k) {
            const double below = y0 - k * step;
            if (below > minY + 1e-9) {
                if (auto hit = spanAt(ring, below, referenceX, xs))
                    return hit;
            }
            const double above = y0 + k * step;
            if (above < maxY - 1e-9) {
                if (auto hit = spanAt(ring, above, referenceX, xs))
                    return hit;
            }
        }
    }
    return std::nullopt;
}

Vec3 safeInteriorPoint(const QList<QPointF>& ring)
{
    const qsizetype m = ring.size();
    if (m == 0)
        return {};
    const QPointF o = ring.first();
    double s = 0.0, cx = 0.0, cy = 0.0, sumX = 0.0, sumY = 0.0;
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX;
    double minY = minX, maxY = -minX;
    for (qsizetype i = 0; i < m; ++i) {
        const QPointF& pi = ring[i];
        const QPointF& pj = ring[(i + 1) % m];
        const double xi = pi.x() - o.x(), yi = pi.y() - o.y();
        const double xj = pj.x() - o.x(), yj = pj.y() - o.y();
        const double cross = xi * yj - yi * xj;
        s += cross;
        cx += (xi + xj) * cross;
        cy += (yi + yj) * cross;
        sumX += pi.x();
        sumY += pi.y();
        minX = std::min(minX, pi.x());
        maxX = std::max(maxX, pi.x());
        minY = std::min(minY, pi.y());
        maxY = std::max(maxY, pi.y());
    }
    const QPointF mean(sumX / double(m), sumY / double(m));
    const QPointF g =
        std::abs(s) >= 1e-9 ? QPointF(o.x() + cx / (3.0 * s), o.y() + cy / (3.0 * s)) : mean;
    const bool gOnBoundary = pointOnRingBoundary(g, ring);
    if (!gOnBoundary && pointInRing(g, ring))
        return {g.x(), g.y(), 0.0};
    if (auto hit = scanlineInteriorPoint(ring, g.x()))
        return *hit;
    if (gOnBoundary || pointInRing(g, ring))
        return {g.x(), g.y(), 0.0};
    const QPointF boxCentre(0.5 * (minX + maxX), 0.5 * (minY + maxY));
    if (pointOnRingBoundary(boxCentre, ring) || pointInRing(boxCentre, ring))
        return {boxCentre.x(), boxCentre.y(), 0.0};
    return {mean.x(), mean.y(), 0.0};
}

} // namespace Corva
