#include "canvas/base/basegeometryrendercache.h"

#include "cad/kit/hatch/dxfhatchrender.h"
#include "cad/kit/leader/dxfleadergeometry.h"
#include "canvas/canvasgeometry.h"
#include "model/entities/linedata.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

namespace {

QRectF pointsBounds(const QList<QPointF>& pts)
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

} // namespace

QRectF baseGeometryWorldBounds(const LineData& line)
{
    if (!line.leader.isEmpty())
        return DxfLeader::bounds(line.leader);
    if (!line.hatch.isEmpty())
        return DxfHatch::boundary(line.hatch, true).boundingRect();
    return vertexChainWorldBounds(line.vertices, false);
}

BaseGeometryRenderCacheEntry baseGeometryRenderCacheEntry(const LineData& line, double pointRadius)
{
    BaseGeometryRenderCacheEntry e;
    if (!line.is_visible || line.vertices.isEmpty())
        return e;
    e.prepared = true;
    const QString type = line.entity_type.trimmed().toUpper();
    e.isCircle = isCircleLineData(line);
    e.isArc = type == QLatin1String("ARC");
    e.isEllipse = type == QLatin1String("ELLIPSE");
    e.isSpline = type == QLatin1String("SPLINE");
    e.isCurve = e.isCircle || e.isArc || e.isEllipse;
    const QPointF centre(line.vertices.first().pos.x, line.vertices.first().pos.y);
    if (e.isCircle) {
        e.worldPoints = canvasArcPolyline(centre, line.radius, 0.0, 360.0, 64);
    } else if (e.isArc) {
        e.worldPoints = canvasArcPolyline(centre, line.radius, line.start_angle, line.end_angle, 8);
    } else if (e.isEllipse) {
        const double a = std::hypot(line.major_axis_x, line.major_axis_y);
        e.worldPoints = ellipsePolygonFromCenterAndAxes(centre, a, a * line.minor_ratio,
                                                        std::atan2(line.major_axis_y, line.major_axis_x));
        if (!e.worldPoints.isEmpty())
            e.worldPoints.append(e.worldPoints.first());
    } else {
        e.isPoint = line.geometry_type == QLatin1String("point") || line.vertices.size() == 1;
        e.isClosed = line.geometry_type == QLatin1String("polygon") || isClosedBasePolyline(line);
        const int n = static_cast<int>(line.vertices.size());
        const int sides = e.isClosed ? n : n - 1;
        if (!e.isSpline && n >= 2)
            for (int i = 0; i < sides && !e.hasBulges; ++i)
                e.hasBulges = std::abs(line.vertices[i].bulge) > 1e-10;
        if (!e.isPoint)
            e.worldPoints = sampledWorldPathPoints(line.vertices, e.isClosed);
    }
    QRectF b = e.isPoint ? QRectF(centre, centre) : pointsBounds(e.worldPoints);
    if (!line.hatch.isEmpty() || !line.leader.isEmpty()) {
        // Hatches and leaders are painted by their own renderers; only their extent is kept.
        e.worldPoints.clear();
        e.isPoint = false;
        b = baseGeometryWorldBounds(line);
    } else if (e.worldPoints.isEmpty() && !e.isPoint) {
        b = vertexChainWorldBounds(line.vertices, false);
    }
    // Stroke margin: wide polylines by half their width, points by their symbol radius.
    const double margin = std::max({line.polyline_width / 2.0, e.isPoint ? pointRadius : 0.0, 0.0});
    e.bounds = b.adjusted(-margin, -margin, margin, margin);
    return e;
}

void BaseGeometryRenderCache::rebuildIfNeeded(const QList<LineData>* lines, double pointRadius)
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_entries.clear();
    m_index.reset();
    if (!lines || lines->isEmpty())
        return;
    m_entries.reserve(lines->size());
    QList<BoxHashGrid::Box> boxes;
    boxes.reserve(lines->size());
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (const LineData& line : *lines) {
        m_entries.append(baseGeometryRenderCacheEntry(line, pointRadius));
        const BaseGeometryRenderCacheEntry& e = m_entries.last();
        const QRectF& b = e.bounds;
        if (!e.prepared)
            boxes.append({kNaN, kNaN, kNaN, kNaN});
        else
            boxes.append({b.left(), b.top(), b.left() + b.width(), b.top() + b.height()});
    }
    m_index = std::make_unique<BoxHashGrid>(boxes);
}

QList<int> BaseGeometryRenderCache::query(const QRectF& worldRect) const
{
    if (!m_index)
        return {};
    const QRectF r = worldRect.normalized();
    return m_index->query({r.left(), r.top(), r.right(), r.bottom()});
}

} // namespace Corva
