#include "app/appconfig.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

QString normalizedBasemapProvider(const QString& value, const QString& fallback)
{
    const QString v = value.trimmed();
    if (!v.isEmpty()) {
        return v;
    }
    const QString f = fallback.trimmed();
    return f.isEmpty() ? QStringLiteral("bing_aerial") : f;
}

QString normalizedCustomMapServiceType(const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("arcgis_mapserver") || v == QLatin1String("mapserver") ||
        v == QLatin1String("arcgis")) {
        return QStringLiteral("arcgis_mapserver");
    }
    return QStringLiteral("wms");
}

// A non-finite opacity cannot be placed in 0..1; it keeps the default (fully opaque).
double clampedOpacity(double value)
{
    if (!std::isfinite(value)) {
        return 1.0;
    }
    return std::clamp(value, 0.0, 1.0);
}

bool isValidProvider(const CustomMapProviderConfig& c)
{
    if (c.key.isEmpty() || c.name.isEmpty() || c.url.isEmpty()) {
        return false;
    }
    return c.serviceType != QLatin1String("wms") || !c.layers.isEmpty();
}

QString stringOr(const QJsonObject& json, const char* key, const QString& fallback)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

} // namespace

void AppConfig::setLastBasemapConfig(const BasemapConfig& config)
{
    BasemapConfig stored = config;
    stored.enabled = false;
    stored.provider = normalizedBasemapProvider(config.provider, lastBasemap.provider);
    stored.opacity = clampedOpacity(config.opacity);
    stored.pdfPrefetchTimeoutMs = std::max(config.pdfPrefetchTimeoutMs, 1000);
    lastBasemap = stored;
}

QJsonObject AppConfig::basemapConfigToJson(const BasemapConfig& config)
{
    QJsonObject json;
    json.insert(QStringLiteral("enabled"), false);
    json.insert(QStringLiteral("provider"),
                normalizedBasemapProvider(config.provider, QStringLiteral("bing_aerial")));
    json.insert(QStringLiteral("opacity"), clampedOpacity(config.opacity));
    json.insert(QStringLiteral("pdf_prefetch_timeout_ms"),
                std::max(config.pdfPrefetchTimeoutMs, 1000));
    json.insert(QStringLiteral("warn_on_approximate_datum"), config.warnOnApproximateDatum);
    return json;
}

BasemapConfig AppConfig::basemapConfigFromJson(const QJsonObject& json,
                                               const BasemapConfig& fallback)
{
    BasemapConfig config = fallback;
    config.enabled = false;
    if (json.isEmpty()) {
        return config;
    }
    config.provider =
        normalizedBasemapProvider(stringOr(json, "provider", fallback.provider), fallback.provider);
    const QJsonValue opacity = json.value(QStringLiteral("opacity"));
    config.opacity = clampedOpacity(opacity.isDouble() ? opacity.toDouble() : fallback.opacity);
    config.pdfPrefetchTimeoutMs = std::max(
        json.value(QStringLiteral("pdf_prefetch_timeout_ms")).toInt(fallback.pdfPrefetchTimeoutMs),
        1000);
    const QJsonValue warn = json.value(QStringLiteral("warn_on_approximate_datum"));
    config.warnOnApproximateDatum = warn.isBool() ? warn.toBool() : fallback.warnOnApproximateDatum;
    return config;
}

void AppConfig::setCustomMapProviders(const QList<CustomMapProviderConfig>& providers)
{
    customMapProviders.clear();
    for (const CustomMapProviderConfig& provider : providers) {
        addOrReplaceCustomMapProvider(provider);
    }
}

void AppConfig::addOrReplaceCustomMapProvider(const CustomMapProviderConfig& config)
{
    CustomMapProviderConfig c = config;
    c.key = c.key.trimmed();
    c.name = c.name.trimmed();
    c.url = c.url.trimmed();
    c.layers = c.layers.trimmed();
    c.serviceType = normalizedCustomMapServiceType(c.serviceType);
    c.maxZoom = std::clamp(c.maxZoom, 1, 22);
    if (!isValidProvider(c)) {
        return;
    }
    for (CustomMapProviderConfig& existing : customMapProviders) {
        if (existing.key == c.key) {
            existing = c;
            return;
        }
    }
    customMapProviders.append(c);
}

bool AppConfig::removeCustomMapProvider(const QString& key)
{
    const QString k = key.trimmed();
    if (k.isEmpty()) {
        return false;
    }
    for (qsizetype i = 0; i < customMapProviders.size(); ++i) {
        if (customMapProviders.at(i).key == k) {
            customMapProviders.removeAt(i);
            return true;
        }
    }
    return false;
}

QJsonObject AppConfig::customMapProviderToJson(const CustomMapProviderConfig& c)
{
    QJsonObject json;
    json.insert(QStringLiteral("key"), c.key.trimmed());
    json.insert(QStringLiteral("name"), c.name.trimmed());
    json.insert(QStringLiteral("service_type"), normalizedCustomMapServiceType(c.serviceType));
    json.insert(QStringLiteral("url"), c.url.trimmed());
    json.insert(QStringLiteral("layers"), c.layers.trimmed());
    json.insert(QStringLiteral("attribution"), c.attribution.trimmed());
    const QString crs = c.wmsCrs.trimmed();
    json.insert(QStringLiteral("wms_crs"), crs.isEmpty() ? QStringLiteral("CRS:84") : crs);
    const QString version = c.wmsVersion.trimmed();
    json.insert(QStringLiteral("wms_version"),
                version.isEmpty() ? QStringLiteral("1.3.0") : version);
    json.insert(QStringLiteral("max_zoom"), std::clamp(c.maxZoom, 1, 22));
    json.insert(QStringLiteral("transparent"), c.transparent);
    return json;
}

CustomMapProviderConfig AppConfig::customMapProviderFromJson(const QJsonObject& json)
{
    CustomMapProviderConfig c;
    c.key = stringOr(json, "key", QString()).trimmed();
    c.name = stringOr(json, "name", QString()).trimmed();
    c.serviceType = normalizedCustomMapServiceType(stringOr(json, "service_type", QString()));
    c.url = stringOr(json, "url", QString()).trimmed();
    c.layers = stringOr(json, "layers", QString()).trimmed();
    c.attribution = stringOr(json, "attribution", QString()).trimmed();
    const QString crs = stringOr(json, "wms_crs", QString()).trimmed();
    c.wmsCrs = crs.isEmpty() ? QStringLiteral("CRS:84") : crs;
    const QString version = stringOr(json, "wms_version", QString()).trimmed();
    c.wmsVersion = version.isEmpty() ? QStringLiteral("1.3.0") : version;
    c.maxZoom = std::clamp(json.value(QStringLiteral("max_zoom")).toInt(20), 1, 22);
    const QJsonValue transparent = json.value(QStringLiteral("transparent"));
    c.transparent = transparent.isBool() ? transparent.toBool() : true;
    return c;
}

} // namespace Corva
