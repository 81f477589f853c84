#pragma once

#include <QString>

namespace Corva {

// One map source of the basemap service.
struct TileProvider
{
    QString id;
    QString name;
    // Tile URL template ({z}, {x}, {y}, {s}, {quadkey}) or service endpoint.
    QString url;
    int max_zoom = 19;
    QString attribution;
    bool uses_quadkey = false;
    // Map type asked for when a map-tiles session is created.
    QString map_type;
    bool uses_google_map_tiles_api = false;
    bool allows_persistent_disk_cache = true;
    bool requires_user_api_key = false;
    // 0 tile template, 1 ArcGIS MapServer export, 2 WMS GetMap.
    int service_kind = 0;
    QString layers;
    QString image_format = QStringLiteral("png32");
    QString wms_version = QStringLiteral("1.3.0");
    QString wms_crs = QStringLiteral("CRS:84");
    QString wms_styles;
    bool transparent = true;
    // 1, or 2 to ask map services for images of twice the pixel size.
    int pixel_ratio = 1;
    // Version of the provider description; every provider the factories build has 1.
    int revision = 1;
};

TileProvider makeArcGisMapServerProvider(const QString& id, const QString& name, const QString& url,
                                         const QString& layers, const QString& attribution,
                                         int maxZoom, bool transparent);
TileProvider makeWmsProvider(const QString& id, const QString& name, const QString& url,
                             const QString& layers, const QString& attribution, const QString& crs,
                             int maxZoom, bool transparent);
// A session-based map tiles provider that needs the user's API key.
TileProvider makeGoogleProvider(const QString& id, const QString& name, const QString& mapType,
                                int maxZoom);

} // namespace Corva
