#include "model/maps/custommapproviderconfig.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

int clampedZoom(double zoom)
{
    if (std::isnan(zoom))
        return 20;
    return static_cast<int>(std::clamp(zoom, 1.0, 22.0));
}

QString orDefault(const QString& text, const QString& fallback)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? fallback : t;
}

} // namespace

TileProvider CustomMapProviderConfig::toTileProvider() const
{
    const QString id = key.trimmed();
    const int zoom = std::clamp(max_zoom, 1, 22);
    if (service_type.trimmed().compare(u"arcgis_mapserver", Qt::CaseInsensitive) == 0) {
        return makeArcGisMapServerProvider(id, name.trimmed(), url.trimmed(), layers.trimmed(),
                                           attribution.trimmed(), zoom, transparent);
    }
    TileProvider p =
        makeWmsProvider(id, name.trimmed(), url.trimmed(), layers.trimmed(), attribution.trimmed(),
                        orDefault(wms_crs, QStringLiteral("CRS:84")), zoom, transparent);
    p.wms_version = orDefault(wms_version, QStringLiteral("1.3.0"));
    return p;
}

QJsonObject CustomMapProviderConfig::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("key"), key);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("service_type"), service_type);
    o.insert(QStringLiteral("url"), url);
    o.insert(QStringLiteral("layers"), layers);
    o.insert(QStringLiteral("attribution"), attribution);
    o.insert(QStringLiteral("wms_crs"), wms_crs);
    o.insert(QStringLiteral("wms_version"), wms_version);
    o.insert(QStringLiteral("max_zoom"), max_zoom);
    o.insert(QStringLiteral("transparent"), transparent);
    return o;
}

CustomMapProviderConfig CustomMapProviderConfig::fromJson(const QJsonObject& object)
{
    CustomMapProviderConfig c;
    c.key = object.value(QStringLiteral("key")).toString().trimmed();
    c.name = object.value(QStringLiteral("name")).toString().trimmed();
    c.service_type =
        orDefault(object.value(QStringLiteral("service_type")).toString(), QStringLiteral("wms"));
    c.url = object.value(QStringLiteral("url")).toString().trimmed();
    c.layers = object.value(QStringLiteral("layers")).toString().trimmed();
    c.attribution = object.value(QStringLiteral("attribution")).toString().trimmed();
    c.wms_crs =
        orDefault(object.value(QStringLiteral("wms_crs")).toString(), QStringLiteral("CRS:84"));
    c.wms_version =
        orDefault(object.value(QStringLiteral("wms_version")).toString(), QStringLiteral("1.3.0"));
    const QJsonValue zoom = object.value(QStringLiteral("max_zoom"));
    c.max_zoom = zoom.isDouble() ? clampedZoom(zoom.toDouble()) : 20;
    c.transparent = object.value(QStringLiteral("transparent")).toBool(true);
    return c;
}

} // namespace Corva
