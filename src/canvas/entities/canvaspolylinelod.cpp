#include "canvas/entities/canvaspolylinelod.h"

#include <utility>
#include <vector>

namespace Corva::CanvasPolylineLod {

namespace {

double squaredDistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    double qx = a.x();
    double qy = a.y();
    if (len2 > 0.0) {
        double t = ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2;
        t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        qx += t * dx;
        qy += t * dy;
    }
    const double ex = p.x() - qx;
    const double ey = p.y() - qy;
    return ex * ex + ey * ey;
}

} // namespace

QList<int> keptIndices(const QList<QPointF>& points, bool closed, double tolerance)
{
    const int n = static_cast<int>(points.size());
    QList<int> out;
    if (n == 0)
        return out;
    std::vector<char> kept(static_cast<size_t>(n), 0);
    kept.front() = 1;
    kept.back() = 1;
    const double tol2 = tolerance * tolerance;
    long long budget = 64LL * n;
    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(0, n - 1);
    while (!stack.empty()) {
        const auto [i, j] = stack.back();
        stack.pop_back();
        if (j <= i + 1)
            continue;
        if (budget < j - i) {
            for (int k = i + 1; k < j; ++k)
                kept[static_cast<size_t>(k)] = 1;
            continue;
        }
        int best = -1;
        double bestD2 = tol2;
        for (int k = i + 1; k < j; ++k) {
            const double d2 = squaredDistanceToSegment(points[k], points[i], points[j]);
            // Strictly greater: the first of equally distant points wins.
            if (d2 > tol2 && d2 > bestD2) {
                best = k;
                bestD2 = d2;
            }
        }
        budget -= j - i;
        if (best >= 0) {
            kept[static_cast<size_t>(best)] = 1;
            stack.emplace_back(i, best);
            stack.emplace_back(best, j);
        }
    }
    for (int k = 0; k < n; ++k)
        if (kept[static_cast<size_t>(k)])
            out.append(k);
    if (closed && out.size() < 3) {
        out.clear();
        for (int k = 0; k < n; ++k)
            out.append(k);
    }
    return out;
}

QPainterPath path(const QList<QPointF>& points, bool closed, double tolerance)
{
    QPainterPath p;
    const QList<int> keep = keptIndices(points, closed, tolerance);
    for (int k = 0; k < keep.size(); ++k) {
        if (k == 0)
            p.moveTo(points[keep[k]]);
        else
            p.lineTo(points[keep[k]]);
    }
    if (closed && !keep.isEmpty())
        p.closeSubpath();
    return p;
}

} // namespace Corva::CanvasPolylineLod
