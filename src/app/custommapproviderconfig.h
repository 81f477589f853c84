#pragma once

#include <QString>

namespace Corva {

// A map service the user added. Valid when key, name and url are set and, for WMS,
// the layers too; `key` identifies it in the list (exact comparison).
struct CustomMapProviderConfig
{
    QString key;
    QString name;
    QString serviceType = QStringLiteral("wms"); // "wms" or "arcgis_mapserver"
    QString url;
    QString layers;
    QString attribution;
    QString wmsCrs = QStringLiteral("CRS:84");
    QString wmsVersion = QStringLiteral("1.3.0");
    int maxZoom = 20; // 1..22
    bool transparent = true;

    friend bool operator==(const CustomMapProviderConfig&,
                           const CustomMapProviderConfig&) = default;
};

} // namespace Corva
