#include "canvas/terrain/polylinesimplify.h"

#include <QVarLengthArray>

#include <cmath>
#include <utility>
#include <vector>

namespace Corva {

namespace {

double squaredDistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double l2 = d.x() * d.x() + d.y() * d.y();
    if (l2 <= 1e-18) {
        const QPointF e = p - a;
        return e.x() * e.x() + e.y() * e.y();
    }
    const double t = std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / l2, 0.0, 1.0);
    const QPointF e = p - (a + t * d);
    return e.x() * e.x() + e.y() * e.y();
}

} // namespace

QList<QPointF> simplifyPolylineDouglasPeucker(const QList<QPointF>& input, double tolerance)
{
    if (!(tolerance > 1e-9) || input.size() < 3)
        return input;
    // Radial pre-filter: neighbours closer than half the tolerance add nothing.
    QList<QPointF> points;
    points.reserve(input.size());
    points.append(input.first());
    const double radial = tolerance / 2.0;
    for (qsizetype i = 1; i + 1 < input.size(); ++i) {
        const QPointF d = input.at(i) - points.last();
        if (std::hypot(d.x(), d.y()) >= radial)
            points.append(input.at(i));
    }
    if (!(input.last() == points.last()))
        points.append(input.last());
    if (points.size() < 2)
        points = input;
    if (points.size() <= 2)
        return points;

    const qsizetype n = points.size();
    std::vector<char> kept(static_cast<size_t>(n), 0);
    kept.front() = kept.back() = 1;
    std::vector<std::pair<qsizetype, qsizetype>> stack;
    stack.reserve(64);
    stack.emplace_back(0, n - 1);
    const double limit = tolerance * tolerance;
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (b <= a + 1)
            continue;
        double farthest = -1.0;
        qsizetype k = a;
        for (qsizetype i = a + 1; i < b; ++i) {
            const double d = squaredDistanceToSegment(points.at(i), points.at(a), points.at(b));
            if (d > farthest) {
                farthest = d;
                k = i;
            }
        }
        if (farthest > limit) {
            kept[static_cast<size_t>(k)] = 1;
            stack.emplace_back(a, k);
            stack.emplace_back(k, b);
        }
    }
    QList<QPointF> result;
    for (qsizetype i = 0; i < n; ++i)
        if (kept[static_cast<size_t>(i)])
            result.append(points.at(i));
    return result.size() < 2 ? points : result;
}

QPainterPath pathFromWorldPolyline(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.size() < 2)
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

} // namespace Corva
