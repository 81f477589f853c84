#include "model/file/rasterlayersjson.h"

#include "model/file/jsonfieldreaders.h"
#include "model/file/projectsectionsjson.h"
#include "model/file/terrainkeys.h"

#include <QJsonArray>
#include <QSet>
#include <QUuid>

#include <cmath>
#include <limits>

namespace Corva {

namespace {

using namespace FileRead;

// Writes `layers` under `key` with their source paths stored as the project file keeps them;
// an empty list writes nothing.
template <typename Layer, typename ToJson>
void writeLayerSection(const QList<Layer>& layers, const QString& projectFilePath,
                       const QString& key, ToJson toJson, QJsonObject& root)
{
    if (layers.isEmpty())
        return;
    QJsonArray a;
    for (Layer copy : layers) {
        copy.source_path = projectExternalPathToJson(projectFilePath, copy.source_path);
        a.append(toJson(copy));
    }
    root.insert(key, a);
}

bool finitePositive(double v)
{
    return std::isfinite(v) && v > 0.0;
}

QString storedSourcePath(const QJsonObject& o)
{
    const QJsonValue v = o.value(QLatin1String("source_path"));
    if (v.isString())
        return v.toString();
    return string(o, QStringLiteral("path"));
}

bool hasExtent(double minX, double minY, double maxX, double maxY)
{
    return maxX > minX && maxY > minY;
}

std::int64_t pointCountFrom(const QJsonValue& v)
{
    if (v.isString()) {
        bool ok = false;
        const qlonglong n = v.toString().toLongLong(&ok, 10);
        return ok ? std::int64_t(n) : 0;
    }
    const double d = numberValue(v, 0.0);
    // Truncation toward zero, kept inside the 64-bit range (2^63 is exactly representable).
    if (!std::isfinite(d))
        return 0;
    if (d >= 9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(std::trunc(d));
}

} // namespace

QJsonObject OrthomosaicLayer::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("source_path"), source_path);
    o.insert(QStringLiteral("is_visible"), is_visible);
    o.insert(QStringLiteral("opacity"), clamp(opacity, 0.0, 1.0));
    o.insert(QStringLiteral("draw_order"), draw_order);
    if (pdf_page > 0) {
        o.insert(QStringLiteral("pdf_page"), pdf_page);
        if (pdf_vectors_only)
            o.insert(QStringLiteral("pdf_vectors_only"), true);
    }
    if (raster_width > 0)
        o.insert(QStringLiteral("raster_width"), raster_width);
    if (raster_height > 0)
        o.insert(QStringLiteral("raster_height"), raster_height);
    if (hasExtent(min_x, min_y, max_x, max_y)) {
        o.insert(QStringLiteral("min_x"), min_x);
        o.insert(QStringLiteral("min_y"), min_y);
        o.insert(QStringLiteral("max_x"), max_x);
        o.insert(QStringLiteral("max_y"), max_y);
    }
    if (manual_placement) {
        o.insert(QStringLiteral("manual_placement"), true);
        if (hasManualWorldQuad()) {
            QJsonArray quad;
            for (const QPointF& p : manual_world_quad)
                quad.append(point2Array(p));
            o.insert(QStringLiteral("manual_world_quad"), quad);
        }
        QJsonArray controls;
        const qsizetype n = std::min(control_image_points.size(), control_world_points.size());
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF& img = control_image_points.at(i);
            const QPointF& world = control_world_points.at(i);
            if (!std::isfinite(img.x()) || !std::isfinite(img.y()) || !std::isfinite(world.x()) ||
                !std::isfinite(world.y()))
                continue;
            controls.append(QJsonObject{{QStringLiteral("image_x"), img.x()},
                                        {QStringLiteral("image_y"), img.y()},
                                        {QStringLiteral("world_x"), world.x()},
                                        {QStringLiteral("world_y"), world.y()}});
        }
        if (!controls.isEmpty())
            o.insert(QStringLiteral("control_points"), controls);
    }
    return o;
}

OrthomosaicLayer OrthomosaicLayer::fromJson(const QJsonObject& o)
{
    OrthomosaicLayer l;
    l.id = string(o, QStringLiteral("id"));
    l.name = string(o, QStringLiteral("name"));
    l.source_path = storedSourcePath(o);
    l.is_visible = boolean(o, QStringLiteral("is_visible"), true);
    l.opacity = clamp(number(o, QStringLiteral("opacity"), 1.0), 0.0, 1.0);
    l.draw_order = integer(o, QStringLiteral("draw_order"), 0);
    l.raster_width = integer(o, QStringLiteral("raster_width"), 0);
    l.raster_height = integer(o, QStringLiteral("raster_height"), 0);
    l.min_x = number(o, QStringLiteral("min_x"), 0.0);
    l.min_y = number(o, QStringLiteral("min_y"), 0.0);
    l.max_x = number(o, QStringLiteral("max_x"), 0.0);
    l.max_y = number(o, QStringLiteral("max_y"), 0.0);
    l.pdf_page = std::max(0, integer(o, QStringLiteral("pdf_page"), 0));
    l.pdf_vectors_only =
        l.pdf_page >= 1 ? boolean(o, QStringLiteral("pdf_vectors_only"), false) : false;
    l.manual_placement = boolean(o, QStringLiteral("manual_placement"), false);
    const QJsonArray quad = array(o, QStringLiteral("manual_world_quad"));
    for (const QJsonValue& v : quad) {
        // At most four corners count; reading further would only be emptied again below.
        if (l.manual_world_quad.size() > 4)
            break;
        if (const auto p = point2(v))
            l.manual_world_quad.append(*p);
    }
    if (l.manual_world_quad.size() != 0 && l.manual_world_quad.size() != 4)
        l.manual_world_quad.clear();
    const QJsonArray controls = array(o, QStringLiteral("control_points"));
    for (const QJsonValue& v : controls) {
        const QJsonObject c = v.toObject();
        const double ix = number(c, QStringLiteral("image_x"), 0.0);
        const double iy = number(c, QStringLiteral("image_y"), 0.0);
        const double wx = number(c, QStringLiteral("world_x"), 0.0);
        const double wy = number(c, QStringLiteral("world_y"), 0.0);
        if (std::isfinite(ix) && std::isfinite(iy) && std::isfinite(wx) && std::isfinite(wy)) {
            l.control_image_points.append(QPointF(ix, iy));
            l.control_world_points.append(QPointF(wx, wy));
        }
    }
    if (l.hasManualWorldQuad()) {
        const QRectF box = l.manual_world_quad.boundingRect();
        l.min_x = box.left();
        l.min_y = box.top();
        l.max_x = box.right();
        l.max_y = box.bottom();
    }
    return l;
}

void writeOrthomosaicSection(const QList<OrthomosaicLayer>& layers, const QString& projectFilePath,
                             QJsonObject& root)
{
    writeLayerSection(
        layers, projectFilePath, QStringLiteral("ortomosaicos_data"),
        [](const OrthomosaicLayer& l) { return l.toJson(); }, root);
}

void readOrthomosaicSection(const QJsonObject& root, const QString& projectFilePath,
                            QList<OrthomosaicLayer>& layers)
{
    QJsonValue section;
    if (root.contains(QLatin1String("ortomosaicos_data")))
        section = root.value(QLatin1String("ortomosaicos_data"));
    else if (root.contains(QLatin1String("orthomosaics_data")))
        section = root.value(QLatin1String("orthomosaics_data"));
    else
        return;
    const QJsonArray a = section.toArray();
    layers.reserve(layers.size() + a.size());
    for (const QJsonValue& v : a) {
        if (!v.isObject())
            continue;
        OrthomosaicLayer l = OrthomosaicLayer::fromJson(v.toObject());
        l.source_path = projectExternalPathFromJson(projectFilePath, l.source_path);
        layers.append(l);
    }
}

QJsonObject terrainRasterToJson(const TerrainRasterLayer& l)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), l.id);
    o.insert(QStringLiteral("name"), l.name);
    o.insert(QStringLiteral("source_path"), l.source_path);
    o.insert(QStringLiteral("is_visible"), l.is_visible);
    o.insert(QStringLiteral("opacity"), clamp(l.opacity, 0.0, 1.0));
    o.insert(QStringLiteral("draw_order"), l.draw_order);
    o.insert(QStringLiteral("colormap_preset"), presetName(l.colormap_preset));
    o.insert(QStringLiteral("invert_colormap"), l.invert_colormap);
    o.insert(QStringLiteral("hillshade_enabled"), l.hillshade_enabled);
    o.insert(QStringLiteral("render_mode"), terrainRasterRenderModeKey(l.render_mode));
    o.insert(QStringLiteral("slope_unit"), terrainSlopeUnitKey(l.slope_unit));
    o.insert(QStringLiteral("classification_interval"),
             finitePositive(l.classification_interval) ? l.classification_interval : 100.0);
    o.insert(QStringLiteral("classification_origin_automatic"), l.classification_origin_automatic);
    o.insert(QStringLiteral("classification_origin"),
             std::isfinite(l.classification_origin) ? l.classification_origin : 0.0);
    o.insert(QStringLiteral("hillshade_azimuth_deg"),
             std::isfinite(l.hillshade_azimuth_deg) ? clamp(l.hillshade_azimuth_deg, 0.0, 360.0)
                                                    : 315.0);
    o.insert(QStringLiteral("hillshade_altitude_deg"),
             std::isfinite(l.hillshade_altitude_deg) ? clamp(l.hillshade_altitude_deg, 0.0, 90.0)
                                                     : 45.0);
    o.insert(QStringLiteral("hillshade_z_factor"),
             finitePositive(l.hillshade_z_factor) ? l.hillshade_z_factor : 1.0);
    o.insert(QStringLiteral("hillshade_intensity"),
             std::isfinite(l.hillshade_intensity) ? clamp(l.hillshade_intensity, 0.0, 1.0) : 1.0);
    o.insert(QStringLiteral("raster_width"), l.raster_width);
    o.insert(QStringLiteral("raster_height"), l.raster_height);
    o.insert(QStringLiteral("min_x"), l.min_x);
    o.insert(QStringLiteral("min_y"), l.min_y);
    o.insert(QStringLiteral("max_x"), l.max_x);
    o.insert(QStringLiteral("max_y"), l.max_y);
    o.insert(QStringLiteral("z_min"), l.z_min);
    o.insert(QStringLiteral("z_max"), l.z_max);
    o.insert(QStringLiteral("cell_size_x"), l.cell_size_x);
    o.insert(QStringLiteral("cell_size_y"), l.cell_size_y);
    return o;
}

void writeTerrainRasterSection(const QList<TerrainRasterLayer>& layers,
                               const QString& projectFilePath, QJsonObject& root)
{
    writeLayerSection(layers, projectFilePath, QStringLiteral("terrain_rasters"),
                      terrainRasterToJson, root);
}

void readTerrainRasterSection(const QJsonObject& root, const QString& projectFilePath,
                              QList<TerrainRasterLayer>& layers)
{
    if (!root.contains(QLatin1String("terrain_rasters")))
        return;
    const QJsonArray a = root.value(QLatin1String("terrain_rasters")).toArray();
    QSet<QString> ids;
    int readCount = 0;
    layers.reserve(layers.size() + a.size());
    for (const QJsonValue& v : a) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        TerrainRasterLayer l;
        l.id = string(o, QStringLiteral("id")).trimmed();
        if (l.id.isEmpty() || ids.contains(l.id))
            l.id = QStringLiteral("dsm_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        ids.insert(l.id);
        l.name = string(o, QStringLiteral("name"));
        l.source_path = projectExternalPathFromJson(projectFilePath, storedSourcePath(o));
        l.is_visible = boolean(o, QStringLiteral("is_visible"), true);
        l.opacity = clamp(number(o, QStringLiteral("opacity"), 0.85), 0.0, 1.0);
        l.draw_order = integer(o, QStringLiteral("draw_order"), readCount);
        l.colormap_preset =
            presetFromName(string(o, QStringLiteral("colormap_preset")), ColormapPreset::Terrain);
        l.invert_colormap = boolean(o, QStringLiteral("invert_colormap"), false);
        l.hillshade_enabled = boolean(o, QStringLiteral("hillshade_enabled"), true);
        const TerrainRasterRenderMode fallback =
            l.hillshade_enabled ? TerrainRenderColoredHillshade : TerrainRenderElevationContinuous;
        l.render_mode =
            o.contains(QLatin1String("render_mode"))
                ? terrainRasterRenderModeFromKey(string(o, QStringLiteral("render_mode")), fallback)
                : fallback;
        l.slope_unit =
            terrainSlopeUnitFromKey(string(o, QStringLiteral("slope_unit")), TerrainSlopeDegrees);
        const double interval = number(o, QStringLiteral("classification_interval"), 100.0);
        l.classification_interval = finitePositive(interval) ? interval : 100.0;
        l.classification_origin_automatic =
            boolean(o, QStringLiteral("classification_origin_automatic"), true);
        l.classification_origin = number(o, QStringLiteral("classification_origin"), 0.0);
        l.hillshade_azimuth_deg =
            clamp(number(o, QStringLiteral("hillshade_azimuth_deg"), 315.0), 0.0, 360.0);
        l.hillshade_altitude_deg =
            clamp(number(o, QStringLiteral("hillshade_altitude_deg"), 45.0), 0.0, 90.0);
        const double zf = number(o, QStringLiteral("hillshade_z_factor"), 1.0);
        l.hillshade_z_factor = finitePositive(zf) ? zf : 1.0;
        l.hillshade_intensity =
            clamp(number(o, QStringLiteral("hillshade_intensity"), 1.0), 0.0, 1.0);
        l.raster_width = integer(o, QStringLiteral("raster_width"), 0);
        l.raster_height = integer(o, QStringLiteral("raster_height"), 0);
        l.min_x = number(o, QStringLiteral("min_x"), 0.0);
        l.min_y = number(o, QStringLiteral("min_y"), 0.0);
        l.max_x = number(o, QStringLiteral("max_x"), 0.0);
        l.max_y = number(o, QStringLiteral("max_y"), 0.0);
        l.z_min = number(o, QStringLiteral("z_min"), 0.0);
        l.z_max = number(o, QStringLiteral("z_max"), 0.0);
        l.cell_size_x = number(o, QStringLiteral("cell_size_x"), 0.0);
        l.cell_size_y = number(o, QStringLiteral("cell_size_y"), 0.0);
        layers.append(l);
        ++readCount;
    }
}

QJsonObject pointCloudToJson(const PointCloudLayer& l)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), l.id);
    o.insert(QStringLiteral("name"), l.name);
    o.insert(QStringLiteral("source_path"), l.source_path);
    o.insert(QStringLiteral("is_visible"), l.is_visible);
    o.insert(QStringLiteral("opacity"), clamp(l.opacity, 0.0, 1.0));
    o.insert(QStringLiteral("point_size"), clamp(l.point_size, 0.5, 8.0));
    o.insert(QStringLiteral("solid_color"), l.solid_color.name(QColor::HexRgb).toLower());
    o.insert(QStringLiteral("color_mode"), pointCloudColorModeKey(l.color_mode));
    o.insert(QStringLiteral("draw_order"), l.draw_order);
    o.insert(QStringLiteral("point_count"), double(l.point_count));
    o.insert(QStringLiteral("has_rgb"), l.has_rgb);
    o.insert(QStringLiteral("min_x"), l.min_x);
    o.insert(QStringLiteral("min_y"), l.min_y);
    o.insert(QStringLiteral("max_x"), l.max_x);
    o.insert(QStringLiteral("max_y"), l.max_y);
    o.insert(QStringLiteral("z_min"), l.z_min);
    o.insert(QStringLiteral("z_max"), l.z_max);
    return o;
}

void writePointCloudSection(const QList<PointCloudLayer>& layers, const QString& projectFilePath,
                            QJsonObject& root)
{
    writeLayerSection(layers, projectFilePath, QStringLiteral("point_cloud_layers"),
                      pointCloudToJson, root);
}

void readPointCloudSection(const QJsonObject& root, const QString& projectFilePath,
                           QList<PointCloudLayer>& layers)
{
    if (!root.contains(QLatin1String("point_cloud_layers")))
        return;
    const QJsonArray a = root.value(QLatin1String("point_cloud_layers")).toArray();
    int readCount = 0;
    layers.reserve(layers.size() + a.size());
    for (const QJsonValue& v : a) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        PointCloudLayer l;
        l.id = string(o, QStringLiteral("id"));
        l.name = string(o, QStringLiteral("name"));
        l.source_path = projectExternalPathFromJson(projectFilePath, storedSourcePath(o));
        l.is_visible = boolean(o, QStringLiteral("is_visible"), true);
        l.opacity = clamp(number(o, QStringLiteral("opacity"), 0.85), 0.0, 1.0);
        l.point_size = clamp(number(o, QStringLiteral("point_size"), 1.4), 0.5, 8.0);
        const QColor colour =
            QColor::fromString(string(o, QStringLiteral("solid_color"), QStringLiteral("#52C4FF")));
        l.solid_color = colour.isValid() ? colour : QColor(0x52, 0xC4, 0xFF);
        l.color_mode = pointCloudColorModeFromKey(string(o, QStringLiteral("color_mode")),
                                                  PointCloudColorElevation);
        l.draw_order = integer(o, QStringLiteral("draw_order"), readCount);
        l.point_count = pointCountFrom(o.value(QLatin1String("point_count")));
        l.has_rgb = boolean(o, QStringLiteral("has_rgb"), false);
        l.min_x = number(o, QStringLiteral("min_x"), 0.0);
        l.min_y = number(o, QStringLiteral("min_y"), 0.0);
        l.max_x = number(o, QStringLiteral("max_x"), 0.0);
        l.max_y = number(o, QStringLiteral("max_y"), 0.0);
        l.z_min = number(o, QStringLiteral("z_min"), 0.0);
        l.z_max = number(o, QStringLiteral("z_max"), 0.0);
        layers.append(l);
        ++readCount;
    }
}

} // namespace Corva
