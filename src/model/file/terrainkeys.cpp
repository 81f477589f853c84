#include "model/file/terrainkeys.h"

#include <QJsonValue>

#include <initializer_list>

namespace Corva {

namespace {

struct KeyRow
{
    const char* key;
    int value;
};

int lookup(const QString& key, std::initializer_list<KeyRow> rows, int fallback)
{
    const QString k = key.trimmed().toLower();
    for (const KeyRow& row : rows) {
        if (k == QLatin1String(row.key))
            return row.value;
    }
    return fallback;
}

} // namespace

TerrainRasterRenderMode terrainRasterRenderModeFromKey(const QString& key,
                                                       TerrainRasterRenderMode fallback)
{
    return TerrainRasterRenderMode(lookup(key,
                                          {{"elevation_continuous", 0},
                                           {"elevation_classified", 1},
                                           {"hillshade", 2},
                                           {"colored_hillshade", 3},
                                           {"colour_hillshade", 3},
                                           {"slope_continuous", 4},
                                           {"slope_classified", 5}},
                                          fallback));
}

TerrainSlopeUnit terrainSlopeUnitFromKey(const QString& key, TerrainSlopeUnit fallback)
{
    return TerrainSlopeUnit(lookup(
        key,
        {{"degrees", 0}, {"deg", 0}, {"degree", 0}, {"percent", 1}, {"pct", 1}, {"percentage", 1}},
        fallback));
}

PointCloudColorMode pointCloudColorModeFromKey(const QString& key, PointCloudColorMode fallback)
{
    return PointCloudColorMode(lookup(key,
                                      {{"elevation", 0},
                                       {"z", 0},
                                       {"cota", 0},
                                       {"rgb", 1},
                                       {"color", 1},
                                       {"solid", 2},
                                       {"solido", 2}},
                                      fallback));
}

TerrainContourSourceType terrainContourSourceTypeFromKey(const QString& key,
                                                         TerrainContourSourceType fallback)
{
    if (key.trimmed().isEmpty())
        return TerrainContourSourceUnknown;
    return TerrainContourSourceType(
        lookup(key, {{"unknown", 0}, {"tin", 1}, {"raster", 2}, {"dem", 2}, {"dsm", 2}}, fallback));
}

TerrainContourAreaType terrainContourAreaTypeFromKey(const QString& key,
                                                     TerrainContourAreaType fallback)
{
    if (key.trimmed().isEmpty())
        return TerrainContourAreaType::None;
    return TerrainContourAreaType(lookup(key,
                                         {{"none", 0},
                                          {"rectangle", 1},
                                          {"rectangular", 1},
                                          {"freehand", 2},
                                          {"polygon", 2},
                                          {"lasso", 2}},
                                         int(fallback)));
}

TerrainContourLabelMode terrainContourLabelModeFromKey(const QString& key,
                                                       TerrainContourLabelMode fallback)
{
    return TerrainContourLabelMode(lookup(key,
                                          {{"major_only", 0},
                                           {"major", 0},
                                           {"maestra", 0},
                                           {"maestras", 0},
                                           {"principal", 0},
                                           {"principales", 0},
                                           {"minor_only", 1},
                                           {"minor", 1},
                                           {"menores", 1},
                                           {"all_visible", 2},
                                           {"all", 2},
                                           {"todas", 2},
                                           {"none", 3},
                                           {"hidden", 3},
                                           {"sin_etiquetas", 3}},
                                          fallback));
}

TerrainContourLabelPlacementMode
terrainContourLabelPlacementModeFromKey(const QString& key,
                                        TerrainContourLabelPlacementMode fallback)
{
    return TerrainContourLabelPlacementMode(lookup(
        key, {{"automatic", 0}, {"auto", 0}, {"guide", 1}, {"trace", 1}, {"manual", 1}}, fallback));
}

ColormapPreset presetFromName(const QString& name, ColormapPreset fallback)
{
    const QString n = name.trimmed();
    for (int v = 0; v <= 6; ++v) {
        const ColormapPreset preset = ColormapPreset(v);
        if (n.compare(presetName(preset), Qt::CaseInsensitive) == 0)
            return preset;
    }
    return fallback;
}

QString terrainRasterRenderModeKey(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("elevation_classified");
    case 2:
        return QStringLiteral("hillshade");
    case 3:
        return QStringLiteral("colored_hillshade");
    case 4:
        return QStringLiteral("slope_continuous");
    case 5:
        return QStringLiteral("slope_classified");
    default:
        return QStringLiteral("elevation_continuous");
    }
}

QString terrainSlopeUnitKey(int unit)
{
    return unit == 1 ? QStringLiteral("percent") : QStringLiteral("degrees");
}

QString pointCloudColorModeKey(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("rgb");
    case 2:
        return QStringLiteral("solid");
    default:
        return QStringLiteral("elevation");
    }
}

QString terrainContourSourceTypeKey(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("tin");
    case 2:
        return QStringLiteral("raster");
    default:
        return QStringLiteral("unknown");
    }
}

QString terrainContourAreaTypeKey(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("rectangle");
    case 2:
        return QStringLiteral("freehand");
    default:
        return QStringLiteral("none");
    }
}

QString terrainContourLabelModeKey(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("minor_only");
    case 2:
        return QStringLiteral("all_visible");
    case 3:
        return QStringLiteral("none");
    default:
        return QStringLiteral("major_only");
    }
}

QString terrainContourLabelPlacementModeKey(int mode)
{
    return mode == 1 ? QStringLiteral("guide") : QStringLiteral("automatic");
}

QColor colorFromJson(const QJsonObject& object, const QString& key, const QColor& fallback)
{
    const QJsonValue v = object.value(key);
    const QString text = v.isString() ? v.toString() : fallback.name(QColor::HexRgb);
    const QColor c = QColor::fromString(text);
    return c.isValid() ? c : fallback;
}

} // namespace Corva
