#pragma once

#include "model/maps/tileprovider.h"

#include <QJsonObject>
#include <QString>

namespace Corva {

// A map service the user added; kept in the global settings under "custom_map_providers".
struct CustomMapProviderConfig
{
    QString key;
    QString name;
    // "arcgis_mapserver" or a WMS service.
    QString service_type = QStringLiteral("wms");
    QString url;
    QString layers;
    QString attribution;
    QString wms_crs = QStringLiteral("CRS:84");
    QString wms_version = QStringLiteral("1.3.0");
    // 1..22.
    int max_zoom = 20;
    bool transparent = true;

    // The provider record the basemap service uses for this configuration.
    TileProvider toTileProvider() const;

    QJsonObject toJson() const;
    // Texts trimmed; blank CRS/version read as "CRS:84"/"1.3.0"; a missing max zoom reads as
    // 20 and any max zoom is brought into 1..22; a missing "transparent" reads as true.
    static CustomMapProviderConfig fromJson(const QJsonObject& object);
};

} // namespace Corva
