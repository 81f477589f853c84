#include "model/file/terrainsectionsjson.h"

#include "model/file/jsonfieldreaders.h"
#include "model/file/terrainkeys.h"

#include <climits>
#include <cmath>

namespace Corva {

namespace {

using namespace FileRead;

// Points closer than this count as the same point of a label guide.
constexpr double kGuideTolerance = 1e-9;

QJsonArray pointList(const QList<QPointF>& points)
{
    QJsonArray a;
    for (const QPointF& p : points)
        a.append(point2Array(p));
    return a;
}

QJsonArray intList(const QList<int>& values)
{
    QJsonArray a;
    for (int v : values)
        a.append(v);
    return a;
}

QList<int> readIntList(const QJsonArray& a)
{
    QList<int> out;
    out.reserve(a.size());
    for (const QJsonValue& v : a)
        out.append(integerValue(v, 0));
    return out;
}

bool guideHasSpan(const QList<QPointF>& guide)
{
    for (qsizetype i = 1; i < guide.size(); ++i) {
        const QPointF d = guide.at(i) - guide.at(i - 1);
        if (std::hypot(d.x(), d.y()) > kGuideTolerance)
            return true;
    }
    return false;
}

QString colourText(const QColor& c)
{
    return c.name(QColor::HexRgb).toLower();
}

} // namespace

void writeTerrainTinSection(const TerrainTinSurface& tin, QJsonObject& root)
{
    if (tin.vertices.isEmpty() || tin.triangles.isEmpty())
        return;
    QJsonArray vertices;
    for (const Vec3& v : tin.vertices)
        vertices.append(vec3Array(v));
    QJsonArray triangles;
    for (const TerrainTinTriangle& t : tin.triangles)
        triangles.append(QJsonArray{t.a, t.b, t.c});
    root.insert(QStringLiteral("terrain_tin_surface"),
                QJsonObject{{QStringLiteral("is_visible"), tin.is_visible},
                            {QStringLiteral("vertices"), vertices},
                            {QStringLiteral("triangles"), triangles}});
}

void writeTerrainContourSection(const TerrainContourSet& set, QJsonObject& root)
{
    if (set.lines.isEmpty())
        return;
    QJsonArray lines;
    for (const TerrainContourLine& line : set.lines) {
        QJsonObject o;
        o.insert(QStringLiteral("elevation"), line.elevation);
        o.insert(QStringLiteral("major"), line.major);
        if (!line.label.trimmed().isEmpty())
            o.insert(QStringLiteral("label"), line.label);
        o.insert(QStringLiteral("points"), pointList(line.points));
        if (!line.label_indices.isEmpty())
            o.insert(QStringLiteral("label_indices"), intList(line.label_indices));
        if (!line.manual_label_indices.isEmpty())
            o.insert(QStringLiteral("manual_label_indices"), intList(line.manual_label_indices));
        lines.append(o);
    }
    root.insert(QStringLiteral("terrain_contours"),
                QJsonObject{{QStringLiteral("is_visible"), set.is_visible},
                            {QStringLiteral("major_visible"), set.major_visible},
                            {QStringLiteral("minor_visible"), set.minor_visible},
                            {QStringLiteral("summary"),
                             QJsonObject{{QStringLiteral("level_count"), set.level_count},
                                         {QStringLiteral("contour_count"), set.contour_count},
                                         {QStringLiteral("point_count"), set.point_count}}},
                            {QStringLiteral("lines"), lines}});
}

void writeTerrainWorkflowSection(const TerrainWorkflowSettings& s, QJsonObject& root)
{
    QJsonObject o;
    o.insert(QStringLiteral("contour_params"),
             QJsonObject{{QStringLiteral("interval"), s.interval},
                         {QStringLiteral("index_interval"), s.index_interval},
                         {QStringLiteral("smooth_iterations"), s.smooth_iterations},
                         {QStringLiteral("min_points"), s.min_points},
                         {QStringLiteral("min_length"), s.min_length},
                         {QStringLiteral("filter_method"), s.filter_method},
                         {QStringLiteral("filter_strength"), s.filter_strength},
                         {QStringLiteral("max_labels_per_contour"), s.max_labels_per_contour}});
    o.insert(QStringLiteral("tin_raster_cell_size"), s.tin_raster_cell_size);
    o.insert(QStringLiteral("interpolation_cell_size"), s.interpolation_cell_size);
    o.insert(QStringLiteral("interpolation_power"), s.interpolation_power);
    o.insert(QStringLiteral("tin_max_edge_length"), s.tin_max_edge_length);
    o.insert(QStringLiteral("contour_source_type"),
             terrainContourSourceTypeKey(s.contour_source_type));
    const QString rasterId = s.contour_source_raster_id.trimmed();
    if (!rasterId.isEmpty())
        o.insert(QStringLiteral("contour_source_raster_id"), rasterId);
    o.insert(QStringLiteral("contour_area_type"),
             terrainContourAreaTypeKey(int(s.contour_area_type)));
    if (s.contour_area_type != TerrainContourAreaType::None && s.contour_area.size() >= 3)
        o.insert(QStringLiteral("contour_area"), pointList(s.contour_area));
    if (guideHasSpan(s.contour_label_guide))
        o.insert(QStringLiteral("contour_label_guide"), pointList(s.contour_label_guide));
    root.insert(QStringLiteral("terrain_workflow_settings"), o);
}

void writeTerrainContourStyleSection(const TerrainContourStyle& s, QJsonObject& root)
{
    QJsonObject o;
    o.insert(QStringLiteral("major_color"), colourText(s.major_color));
    o.insert(QStringLiteral("minor_color"), colourText(s.minor_color));
    o.insert(QStringLiteral("tin_color"), colourText(s.tin_color));
    o.insert(QStringLiteral("label_text_color"), colourText(s.label_text_color));
    o.insert(QStringLiteral("label_mask_color"), colourText(s.label_mask_color));
    o.insert(QStringLiteral("major_width"), s.major_width);
    o.insert(QStringLiteral("minor_width"), s.minor_width);
    o.insert(QStringLiteral("tin_width"), s.tin_width);
    o.insert(QStringLiteral("label_font_size"), s.label_font_size);
    o.insert(QStringLiteral("label_mask_alpha"), s.label_mask_alpha);
    o.insert(QStringLiteral("show_labels"), s.show_labels);
    o.insert(QStringLiteral("label_mode"), terrainContourLabelModeKey(s.label_mode));
    o.insert(QStringLiteral("label_placement_mode"),
             terrainContourLabelPlacementModeKey(s.label_placement_mode));
    o.insert(QStringLiteral("colormap_enabled"), s.colormap_enabled);
    o.insert(QStringLiteral("colormap_preset"), presetName(s.colormap_preset));
    o.insert(QStringLiteral("colormap_min_elev"), s.colormap_min_elev);
    o.insert(QStringLiteral("colormap_max_elev"), s.colormap_max_elev);
    if (!s.colormap_custom_stops.isEmpty()) {
        QJsonArray stops;
        for (const TerrainColormapStop& stop : s.colormap_custom_stops)
            stops.append(QJsonObject{{QStringLiteral("t"), stop.t},
                                     {QStringLiteral("color"), colourText(stop.color)}});
        o.insert(QStringLiteral("colormap_custom_stops"), stops);
    }
    root.insert(QStringLiteral("terrain_contour_style"), o);
}

void readTerrainTinSection(const QJsonObject& root, TerrainTinSurface& tin)
{
    if (!root.contains(QLatin1String("terrain_tin_surface")))
        return;
    const QJsonObject o = root.value(QLatin1String("terrain_tin_surface")).toObject();
    tin.is_visible = boolean(o, QStringLiteral("is_visible"), true);
    const QJsonArray vertices = array(o, QStringLiteral("vertices"));
    tin.vertices.reserve(tin.vertices.size() + vertices.size());
    for (const QJsonValue& v : vertices) {
        if (const auto p = vec3(v))
            tin.vertices.append(*p);
    }
    const QJsonArray triangles = array(o, QStringLiteral("triangles"));
    tin.triangles.reserve(tin.triangles.size() + triangles.size());
    for (const QJsonValue& v : triangles) {
        const QJsonArray t = v.toArray();
        if (t.size() < 3)
            continue;
        tin.triangles.append(TerrainTinTriangle{
            integerValue(t.at(0), -1), integerValue(t.at(1), -1), integerValue(t.at(2), -1)});
    }
}

void readTerrainContourSection(const QJsonObject& root, TerrainContourSet& set)
{
    if (!root.contains(QLatin1String("terrain_contours")))
        return;
    const QJsonObject o = root.value(QLatin1String("terrain_contours")).toObject();
    set.is_visible = boolean(o, QStringLiteral("is_visible"), true);
    set.major_visible = boolean(o, QStringLiteral("major_visible"), true);
    set.minor_visible = boolean(o, QStringLiteral("minor_visible"), true);
    const QJsonObject summary = object(o, QStringLiteral("summary"));
    set.level_count = integer(summary, QStringLiteral("level_count"), 0);
    set.contour_count = integer(summary, QStringLiteral("contour_count"), 0);
    set.point_count = integer(summary, QStringLiteral("point_count"), 0);
    const QJsonArray lines = array(o, QStringLiteral("lines"));
    set.lines.reserve(set.lines.size() + lines.size());
    qint64 points = 0;
    for (const QJsonValue& v : lines) {
        if (!v.isObject())
            continue;
        const QJsonObject lo = v.toObject();
        TerrainContourLine line;
        line.elevation = number(lo, QStringLiteral("elevation"), 0.0);
        line.major = boolean(lo, QStringLiteral("major"), false);
        line.label = string(lo, QStringLiteral("label"));
        const QJsonArray pts = array(lo, QStringLiteral("points"));
        line.points.reserve(pts.size());
        for (const QJsonValue& p : pts) {
            if (const auto pt = point2(p))
                line.points.append(*pt);
        }
        line.label_indices = readIntList(array(lo, QStringLiteral("label_indices")));
        line.manual_label_indices = readIntList(array(lo, QStringLiteral("manual_label_indices")));
        points += line.points.size();
        set.lines.append(line);
    }
    if (set.contour_count < 1)
        set.contour_count = int(std::min<qsizetype>(set.lines.size(), INT_MAX));
    if (set.point_count < 1)
        set.point_count = int(std::min<qint64>(points, INT_MAX));
}

void readTerrainWorkflowSection(const QJsonObject& root, TerrainWorkflowSettings& s)
{
    if (!root.contains(QLatin1String("terrain_workflow_settings")))
        return;
    const QJsonObject o = root.value(QLatin1String("terrain_workflow_settings")).toObject();
    const QJsonObject p = object(o, QStringLiteral("contour_params"));
    s.interval = number(p, QStringLiteral("interval"), s.interval);
    s.index_interval = number(p, QStringLiteral("index_interval"), s.index_interval);
    s.smooth_iterations = integer(p, QStringLiteral("smooth_iterations"), s.smooth_iterations);
    s.min_points = integer(p, QStringLiteral("min_points"), s.min_points);
    s.min_length = number(p, QStringLiteral("min_length"), s.min_length);
    s.filter_method = string(p, QStringLiteral("filter_method"), s.filter_method);
    s.filter_strength = number(p, QStringLiteral("filter_strength"), s.filter_strength);
    s.max_labels_per_contour =
        integer(p, QStringLiteral("max_labels_per_contour"), s.max_labels_per_contour);
    s.tin_raster_cell_size =
        number(o, QStringLiteral("tin_raster_cell_size"), s.tin_raster_cell_size);
    s.interpolation_cell_size =
        number(o, QStringLiteral("interpolation_cell_size"), s.interpolation_cell_size);
    s.interpolation_power =
        integer(o, QStringLiteral("interpolation_power"), s.interpolation_power);
    s.tin_max_edge_length = number(o, QStringLiteral("tin_max_edge_length"), s.tin_max_edge_length);
    s.contour_source_type = terrainContourSourceTypeFromKey(
        string(o, QStringLiteral("contour_source_type")), TerrainContourSourceUnknown);
    s.contour_source_raster_id = string(o, QStringLiteral("contour_source_raster_id")).trimmed();
    s.contour_area_type = terrainContourAreaTypeFromKey(
        string(o, QStringLiteral("contour_area_type")), TerrainContourAreaType::None);
    s.contour_area.clear();
    const QJsonArray area = array(o, QStringLiteral("contour_area"));
    s.contour_area.reserve(area.size());
    for (const QJsonValue& v : area) {
        if (const auto pt = point2(v))
            s.contour_area.append(*pt);
    }
    if (s.contour_area.size() < 3) {
        s.contour_area.clear();
        s.contour_area_type = TerrainContourAreaType::None;
    }
    s.contour_label_guide.clear();
    const QJsonArray guide = array(o, QStringLiteral("contour_label_guide"));
    for (const QJsonValue& v : guide) {
        const QJsonArray a = v.toArray();
        if (a.size() < 2 || !a.at(0).isDouble() || !a.at(1).isDouble())
            continue;
        const QPointF pt(a.at(0).toDouble(), a.at(1).toDouble());
        if (!std::isfinite(pt.x()) || !std::isfinite(pt.y()))
            continue;
        if (!s.contour_label_guide.isEmpty()) {
            const QPointF d = pt - s.contour_label_guide.last();
            if (std::hypot(d.x(), d.y()) <= kGuideTolerance)
                continue;
        }
        s.contour_label_guide.append(pt);
    }
    if (s.contour_label_guide.size() < 2)
        s.contour_label_guide.clear();
}

void readTerrainContourStyleSection(const QJsonObject& root, TerrainContourStyle& s)
{
    if (!root.contains(QLatin1String("terrain_contour_style")))
        return;
    const QJsonObject o = root.value(QLatin1String("terrain_contour_style")).toObject();
    s.major_color = colorFromJson(o, QStringLiteral("major_color"), s.major_color);
    s.minor_color = colorFromJson(o, QStringLiteral("minor_color"), s.minor_color);
    s.tin_color = colorFromJson(o, QStringLiteral("tin_color"), s.tin_color);
    s.label_text_color = colorFromJson(o, QStringLiteral("label_text_color"), s.label_text_color);
    s.label_mask_color = colorFromJson(o, QStringLiteral("label_mask_color"), s.label_mask_color);
    s.major_width = number(o, QStringLiteral("major_width"), s.major_width);
    s.minor_width = number(o, QStringLiteral("minor_width"), s.minor_width);
    s.tin_width = number(o, QStringLiteral("tin_width"), s.tin_width);
    s.label_font_size = number(o, QStringLiteral("label_font_size"), s.label_font_size);
    s.label_mask_alpha = number(o, QStringLiteral("label_mask_alpha"), s.label_mask_alpha);
    s.show_labels = boolean(o, QStringLiteral("show_labels"), s.show_labels);
    s.label_mode = terrainContourLabelModeFromKey(string(o, QStringLiteral("label_mode")),
                                                  TerrainContourLabelsMajorOnly);
    s.label_placement_mode = terrainContourLabelPlacementModeFromKey(
        string(o, QStringLiteral("label_placement_mode")), TerrainContourLabelPlacementAutomatic);
    if (s.label_mode == TerrainContourLabelsNone)
        s.show_labels = false;
    s.colormap_enabled = boolean(o, QStringLiteral("colormap_enabled"), s.colormap_enabled);
    s.colormap_preset =
        presetFromName(string(o, QStringLiteral("colormap_preset"), presetName(s.colormap_preset)),
                       s.colormap_preset);
    s.colormap_min_elev = number(o, QStringLiteral("colormap_min_elev"), s.colormap_min_elev);
    s.colormap_max_elev = number(o, QStringLiteral("colormap_max_elev"), s.colormap_max_elev);
    s.colormap_custom_stops.clear();
    const QJsonArray stops = array(o, QStringLiteral("colormap_custom_stops"));
    for (const QJsonValue& v : stops) {
        if (!v.isObject())
            continue;
        const QJsonObject so = v.toObject();
        const QColor c = QColor::fromString(string(so, QStringLiteral("color")));
        if (!c.isValid())
            continue;
        s.colormap_custom_stops.append(
            TerrainColormapStop{clamp(number(so, QStringLiteral("t"), 0.0), 0.0, 1.0), c});
    }
}

} // namespace Corva
