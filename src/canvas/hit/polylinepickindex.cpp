#include "canvas/hit/polylinepickindex.h"

#include "core/sidegeometry.h"
#include "model/entities/polylinedata.h"

#include <algorithm>
#include <cmath>

namespace Corva {

QRectF polylineWorldBounds(const PolylineData& polyline)
{
    const QList<Vec3>& pts = polyline.points;
    if (pts.isEmpty())
        return {};
    double x0 = pts.first().x, x1 = x0, y0 = pts.first().y, y1 = y0;
    auto grow = [&](double x, double y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    };
    const bool bulged = polyline.bulges.size() == pts.size();
    for (qsizetype i = 0; i < pts.size(); ++i) {
        grow(pts[i].x, pts[i].y);
        if (bulged && i + 1 < pts.size() && std::abs(polyline.bulges[i]) > 1e-10) {
            // The arc stays within its full circle: a cheap, safe bound for picking.
            const SideArc arc = sideArc(pts[i], polyline.bulges[i], pts[i + 1]);
            if (arc.curved && std::isfinite(arc.radius)) {
                grow(arc.centreX - arc.radius, arc.centreY - arc.radius);
                grow(arc.centreX + arc.radius, arc.centreY + arc.radius);
            }
        }
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

void PolylinePickIndex::rebuildIfNeeded(const QList<PolylineData>* polylines, std::uint64_t revision)
{
    if (!m_dirty && m_list == polylines && m_revision == revision)
        return;
    m_tree.RemoveAll();
    m_list = polylines;
    m_revision = revision;
    m_dirty = false;
    if (!polylines)
        return;
    for (qsizetype i = 0; i < polylines->size(); ++i) {
        const PolylineData& pl = polylines->at(i);
        if (pl.points.size() < 2)
            continue;
        const QRectF b = polylineWorldBounds(pl);
        const double mn[2] = {b.left(), b.top()};
        const double mx[2] = {b.right(), b.bottom()};
        m_tree.Insert(mn, mx, int(i));
    }
}

QList<int> PolylinePickIndex::query(const QRectF& r) const
{
    QList<int> out;
    const double mn[2] = {r.left(), r.top()};
    const double mx[2] = {r.right(), r.bottom()};
    m_tree.Search(mn, mx, [&](int id) {
        out.append(id);
        return true;
    });
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace Corva
