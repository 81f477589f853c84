#include "canvas/maps/canvasmapstate.h"

#include "geo/projectedcrstransformservice.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

std::optional<QRectF> normalizedAiAnalysisArea(const QRectF& rect)
{
    const QRectF r = rect.normalized();
    if (!(r.width() >= 1e-9) || !(r.height() >= 1e-9))
        return std::nullopt;
    return r;
}

bool storeTerrainContourArea(QPolygonF& stored, const QPolygonF& polygon)
{
    if (polygon.size() < 3) {
        if (stored.isEmpty())
            return false;
        stored.clear();
        return true;
    }
    QPolygonF ring = polygon;
    if (distance(ring.first(), ring.last()) <= 1e-9)
        ring.removeLast();
    stored = ring;
    return true;
}

QPolygonF cleanedContourLabelGuide(const QList<QPointF>& points)
{
    QPolygonF kept;
    for (const QPointF& p : points) {
        if (!finitePoint(p))
            continue;
        if (!kept.isEmpty() && distance(kept.last(), p) <= 1e-9)
            continue;
        kept.append(p);
    }
    return kept;
}

bool GnssLiveMarker::set(const QPointF& p, double acc, bool fixed)
{
    if (!finitePoint(p))
        return false;
    visible = true;
    position = p;
    accuracy = acc;
    rtkFixed = fixed;
    if (trailEnabled && (trail.isEmpty() || distance(trail.last(), p) > 0.02)) {
        trail.append(p);
        if (trail.size() > kTrailLimit)
            trail.remove(0, kTrailDrop);
    }
    return true;
}

bool GnssLiveMarker::hide()
{
    if (!visible)
        return false;
    visible = false;
    return true;
}

bool GnssLiveMarker::setTrailEnabled(bool on)
{
    if (trailEnabled == on)
        return false;
    trailEnabled = on;
    if (!on)
        trail.clear();
    return true;
}

bool GnssLiveMarker::clearTrail()
{
    if (trail.isEmpty())
        return false;
    trail.clear();
    return true;
}

std::optional<double> gnssFollowScale(const CanvasViewTransform& view, const QPointF& position)
{
    if (!finitePoint(position))
        return std::nullopt;
    const QPointF s = view.worldToScreen(position);
    const double w = view.size().width(), h = view.size().height();
    const QRectF inner(0.2 * w, 0.2 * h, 0.6 * w, 0.6 * h);
    if (inner.contains(s))
        return std::nullopt;
    return CanvasViewTransform::clampScale(view.scale(), position);
}

bool coordinateSystemChanged(const CoordSystemParams& stored, const CoordSystemParams& next)
{
    return stored.zone != next.zone || stored.upperHemisphere() != next.upperHemisphere()
        || stored.normalizedDatumId() != next.normalizedDatumId()
        || stored.coordinate_mode != next.coordinate_mode
        || stored.projected_system_id != next.projected_system_id;
}

QString basemapProviderKey(const QString& current, const QString& text)
{
    const QString key = text.trimmed();
    return key.isEmpty() ? current : key;
}

bool shouldApplyEmptyPeruBasemapHomeView(const CoordSystemParams& system, bool crsValid, bool hasRenderableData)
{
    return crsValid && system.isValid() && !system.isLocal() && !hasRenderableData
        && system.normalizedDatumId() == QLatin1String("WGS84") && system.upperHemisphere() == QLatin1Char('S')
        && system.zone >= 17 && system.zone <= 19;
}

std::optional<BasemapHomeView> emptyPeruBasemapHomeView(const CoordSystemParams& system, const QSizeF& widgetSize)
{
    double cx = 0.0, cy = 0.0;
    if (!ProjectedCrsTransformService::geographicToProjectUtm(system, -12.0464, -77.0428, &cx, &cy))
        return std::nullopt;
    double hx = 0.0, hy = 0.0;
    for (const QPointF& latLon : {QPointF(-0.05, -81.5), QPointF(-0.05, -68.5), QPointF(-18.5, -81.5),
                                  QPointF(-18.5, -68.5)}) {
        double x = 0.0, y = 0.0;
        if (!ProjectedCrsTransformService::geographicToProjectUtm(system, latLon.x(), latLon.y(), &x, &y))
            return std::nullopt;
        hx = std::max(hx, std::abs(x - cx));
        hy = std::max(hy, std::abs(y - cy));
    }
    if (!(hx > 1e-6) || !(hy > 1e-6))
        return std::nullopt;
    const double s = std::min(std::max(widgetSize.width(), 1.0) / (2.0 * hx * 1.08),
                              std::max(widgetSize.height(), 1.0) / (2.0 * hy * 1.08));
    if (!(s > 0.0) || !std::isfinite(s))
        return std::nullopt;
    BasemapHomeView home;
    home.centre = QPointF(cx, cy);
    home.scale = CanvasViewTransform::clampScale(s, home.centre);
    home.pan = QPointF(-cx * home.scale, cy * home.scale);
    return home;
}

} // namespace Corva
