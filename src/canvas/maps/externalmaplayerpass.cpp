#include "canvas/maps/externalmaplayerpass.h"

#include "canvas/maps/mapserviceaddress.h"

#include <QCoreApplication>
#include <QCollator>

#include <algorithm>
#include <cmath>

namespace Corva {

BasemapViewRequest basemapViewRequest(const CanvasViewTransform& view)
{
    BasemapViewRequest r;
    const double w = view.size().width(), h = view.size().height();
    r.target = QRectF(0, 0, w, h);
    const QPointF a = view.screenToWorld(QPointF(0, 0));
    const QPointF b = view.screenToWorld(QPointF(w, h));
    r.worldMinX = std::min(a.x(), b.x());
    r.worldMaxX = std::max(a.x(), b.x());
    r.worldMinY = std::min(a.y(), b.y());
    r.worldMaxY = std::max(a.y(), b.y());
    r.worldUnitsPerPixel = 1.0 / std::max(view.scale(), 1e-9);
    r.tileCap = 0;
    r.mapImageWaitMs = 12000;
    const double scale = view.scale();
    const QPointF pan = view.pan();
    r.worldToScreen = [scale, pan, w, h](double x, double y) {
        return QPointF(x * scale + pan.x() + w / 2.0, pan.y() - y * scale + h / 2.0);
    };
    return r;
}

BasemapSettings basemapPassSettings(bool shown, const QString& provider, double opacity)
{
    BasemapSettings s;
    s.enabled = shown;
    s.provider = provider;
    s.opacity = opacity;
    s.pdf_prefetch_timeout_ms = 5000;
    s.warn_on_approximate_datum = true;
    s.tint_enabled = false;
    s.tint_color = QColor();
    return s;
}

BasemapSettings externalLayerPassSettings(const ExternalMapLayer& layer)
{
    BasemapSettings s;
    s.enabled = true;
    s.provider = layer.providerKey();
    s.opacity = std::isfinite(layer.opacity) ? std::clamp(layer.opacity, 0.0, 1.0) : 1.0;
    s.pdf_prefetch_timeout_ms = 5000;
    s.warn_on_approximate_datum = false;
    s.tint_enabled = layer.tint_enabled && layer.tint_color.isValid();
    s.tint_color = layer.tint_color;
    return s;
}

TileProvider tileProviderFromExternalMapLayer(const ExternalMapLayer& layer)
{
    TileProvider p;
    p.id = layer.providerKey();
    p.name = layer.name.trimmed();
    if (p.name.isEmpty())
        p.name = QCoreApplication::translate("DrawingCanvas", "Servicio externo");
    p.url = layer.url.trimmed();
    const QString quality = layer.normalizedRenderQuality();
    p.max_zoom = std::clamp(layer.max_zoom, 1, 22);
    if (quality == QLatin1String("fast") && layer.max_zoom > 16)
        p.max_zoom = 17;
    p.attribution = layer.attribution.trimmed();
    if (p.attribution.isEmpty())
        p.attribution = p.name;
    p.transparent = layer.transparent;
    p.pixel_ratio = quality == QLatin1String("high") ? 2 : 1;
    const QString layers = layer.layers.trimmed();
    if (layer.service_type.trimmed().compare(QLatin1String("arcgis_mapserver"), Qt::CaseInsensitive) == 0) {
        p.service_kind = 1;
        p.image_format = QStringLiteral("png32");
        p.layers = !layers.isEmpty() && !layers.contains(QLatin1Char(':')) ? QStringLiteral("show:") + layers : layers;
    } else {
        p.service_kind = 2;
        p.image_format = QStringLiteral("image/png");
        p.layers = layers;
        p.wms_crs = layer.wms_crs.trimmed().isEmpty() ? QStringLiteral("CRS:84") : layer.wms_crs.trimmed();
        p.wms_version = layer.wms_version.trimmed().isEmpty() ? QStringLiteral("1.3.0") : layer.wms_version.trimmed();
    }
    return p;
}

QList<int> externalMapLayersToDraw(const QList<ExternalMapLayer>& layers, const QSet<QString>& approvedHosts,
                                   QStringList* refused)
{
    QList<int> kept;
    for (int i = 0; i < layers.size(); ++i) {
        const ExternalMapLayer& l = layers.at(i);
        if (!l.is_visible || l.url.trimmed().isEmpty())
            continue;
        if (l.service_type.trimmed().compare(QLatin1String("wms"), Qt::CaseInsensitive) == 0
            && l.layers.trimmed().isEmpty())
            continue;
        const MapServiceAddressCheck check = checkMapServiceAddress(l.url, approvedHosts);
        if (!check.allowed) {
            if (refused)
                refused->append(check.message);
            continue;
        }
        kept.append(i);
    }
    QCollator collator;
    std::stable_sort(kept.begin(), kept.end(), [&](int a, int b) {
        const ExternalMapLayer& la = layers.at(a);
        const ExternalMapLayer& lb = layers.at(b);
        if (la.draw_order != lb.draw_order)
            return la.draw_order < lb.draw_order;
        return collator.compare(la.name, lb.name) < 0;
    });
    return kept;
}

} // namespace Corva
