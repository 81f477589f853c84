#include "model/maps/tileprovider.h"

namespace Corva {

namespace {

// The members every map service shares.
TileProvider serviceProvider(const QString& id, const QString& name, const QString& url,
                             const QString& layers, const QString& attribution, int maxZoom,
                             bool transparent)
{
    TileProvider p;
    p.id = id;
    p.name = name;
    p.url = url;
    p.layers = layers;
    p.attribution = attribution;
    p.max_zoom = maxZoom;
    p.transparent = transparent;
    return p;
}

} // namespace

TileProvider makeArcGisMapServerProvider(const QString& id, const QString& name, const QString& url,
                                         const QString& layers, const QString& attribution,
                                         int maxZoom, bool transparent)
{
    TileProvider p = serviceProvider(id, name, url, layers, attribution, maxZoom, transparent);
    p.service_kind = 1;
    p.image_format = QStringLiteral("png32");
    return p;
}

TileProvider makeWmsProvider(const QString& id, const QString& name, const QString& url,
                             const QString& layers, const QString& attribution, const QString& crs,
                             int maxZoom, bool transparent)
{
    TileProvider p = serviceProvider(id, name, url, layers, attribution, maxZoom, transparent);
    p.service_kind = 2;
    p.image_format = QStringLiteral("image/png");
    p.wms_version = QStringLiteral("1.3.0");
    p.wms_crs = crs;
    return p;
}

TileProvider makeGoogleProvider(const QString& id, const QString& name, const QString& mapType,
                                int maxZoom)
{
    TileProvider p;
    p.id = id;
    p.name = name;
    p.map_type = mapType;
    p.max_zoom = maxZoom;
    p.uses_google_map_tiles_api = true;
    p.requires_user_api_key = true;
    return p;
}

} // namespace Corva
