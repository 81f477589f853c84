#pragma once

// The canvas's render caches index world rectangles in the program's R-tree with list indices as
// ids; these are the two operations they all share.

#include "core/rtree.h"

#include <algorithm>

#include <QList>
#include <QPointF>
#include <QRectF>

namespace Corva {

using CanvasRTree = RTree<int, double, 2, double, 8, 4>;

// Enters the rectangle (as given, closed) with the id.
inline void insertWorldRect(CanvasRTree& tree, const QRectF& rect, int id)
{
    const double lo[2] = {rect.left(), rect.top()};
    const double hi[2] = {rect.right(), rect.bottom()};
    tree.Insert(lo, hi, id);
}

// Ids of the entries meeting the normalised rectangle, in tree order.
inline QList<int> queryWorldRect(const CanvasRTree& tree, const QRectF& rect)
{
    QList<int> out;
    const QRectF r = rect.normalized();
    const double lo[2] = {r.left(), r.top()};
    const double hi[2] = {r.right(), r.bottom()};
    tree.Search(lo, hi, [&](int id) {
        out.append(id);
        return true;
    });
    return out;
}

// Bounding box of the points; a null rectangle for none.
inline QRectF pointListBounds(const QList<QPointF>& pts)
{
    if (pts.isEmpty())
        return {};
    double x0 = pts.first().x(), x1 = x0, y0 = pts.first().y(), y1 = y0;
    for (const QPointF& p : pts) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

} // namespace Corva
