#include "lots/annotation/manualleadertrim.h"

#include "lots/annotation/annotationnumerics.h"

#include <algorithm>

namespace Corva {

namespace {

using AnnotationLayoutDetail::finite;
using AnnotationLayoutDetail::finitePoint;

// The parameters t in 0..1 for which start + t * delta lies between lo and hi (inclusive), as
// an interval; empty when lo > hi.
std::pair<double, double> slab(double start, double delta, double lo, double hi)
{
    if (delta == 0.0)
        return start >= lo && start <= hi ? std::pair{0.0, 1.0} : std::pair{1.0, 0.0};
    double a = (lo - start) / delta;
    double b = (hi - start) / delta;
    if (a > b)
        std::swap(a, b);
    return {std::max(a, 0.0), std::min(b, 1.0)};
}

} // namespace

std::optional<QList<QPointF>> trimManualLeaderToText(const QList<QPointF>& leader,
                                                     const QRectF& textRect,
                                                     const QTransform& textToWorld, double margin)
{
    if (leader.size() < 2 || leader.size() > 1024 || !finite(textRect.left()) ||
        !finite(textRect.top()) || !finite(textRect.right()) || !finite(textRect.bottom()) ||
        !(textRect.width() > 0.0) || !(textRect.height() > 0.0) || !finite(margin) || margin < 0.0)
        return std::nullopt;
    if (textToWorld.m13() != 0.0 || textToWorld.m23() != 0.0 || textToWorld.m33() != 1.0)
        return std::nullopt;
    bool invertible = false;
    const QTransform toText = textToWorld.inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    const QRectF box = textRect.adjusted(-margin, -margin, margin, margin);
    if (!finite(box.left()) || !finite(box.top()) || !finite(box.right()) || !finite(box.bottom()))
        return std::nullopt;
    QList<QPointF> local;
    local.reserve(leader.size());
    for (const QPointF& p : leader) {
        const QPointF q = toText.map(p);
        if (!finitePoint(p) || !finitePoint(q))
            return std::nullopt;
        local.append(q);
    }
    const auto inside = [&box](const QPointF& q) {
        return q.x() >= box.left() && q.x() <= box.right() && q.y() >= box.top() &&
               q.y() <= box.bottom();
    };
    if (inside(local.first()))
        return QList<QPointF>{};

    QList<QPointF> out{leader.first()};
    for (qsizetype j = 1; j < local.size(); ++j) {
        const QPointF a = local.at(j - 1);
        const QPointF d = local.at(j) - a;
        if (!finitePoint(d))
            return std::nullopt;
        const auto [x0, x1] = slab(a.x(), d.x(), box.left(), box.right());
        const auto [y0, y1] = slab(a.y(), d.y(), box.top(), box.bottom());
        const double enter = std::max(x0, y0);
        const double leave = std::min(x1, y1);
        if (!(x0 <= x1 && y0 <= y1 && enter <= leave)) {
            out.append(leader.at(j));
            continue;
        }
        const QPointF cut = textToWorld.map(a + std::max(enter, 0.0) * d);
        if (!finitePoint(cut))
            return std::nullopt;
        if (!(cut == out.last()))
            out.append(cut);
        break;
    }
    return out;
}

} // namespace Corva
