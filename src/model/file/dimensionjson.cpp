#include "model/file/dimensionjson.h"

#include "model/entities/dimension/dimensiongroupjson.h"
#include "model/file/jsonfieldreaders.h"
#include "model/layers/layername.h"
#include "model/project/project.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

using namespace FileRead;

void writeFlag(QJsonObject& o, const char* key, bool value)
{
    if (value)
        o.insert(QLatin1String(key), true);
}

bool readTextOnly(const QJsonObject& o)
{
    return boolean(o, QStringLiteral("text_only"), false) ||
           boolean(o, QStringLiteral("solo_texto"), false);
}

Vec3 readPoint(const QJsonObject& o, const char* key)
{
    const auto p = vec3(o.value(QLatin1String(key)));
    return p ? *p : Vec3{};
}

} // namespace

QJsonObject dimensionStyleToJson(const DimensionStyleData& s)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), s.id);
    o.insert(QStringLiteral("name"), s.name);
    o.insert(QStringLiteral("text_height"), s.text_height);
    o.insert(QStringLiteral("text_offset"), s.text_offset);
    writeDimensionLinesArrowsJson(o, s.lines_arrows, false);
    writeDimensionTextUnitsJson(o, s.text_units, false);
    if (std::fabs(s.overall_scale - 1.0) > 1e-12)
        o.insert(QStringLiteral("overall_scale"), s.overall_scale);
    o.insert(QStringLiteral("extension_offset"), s.extension_offset);
    o.insert(QStringLiteral("extension_extend"), s.extension_extend);
    writeFlag(o, "text_only", s.text_only);
    writeFlag(o, "suppress_extension_line_1", s.suppress_extension_line_1);
    writeFlag(o, "suppress_extension_line_2", s.suppress_extension_line_2);
    writeFlag(o, "suppress_dimension_line_1", s.suppress_dimension_line_1);
    writeFlag(o, "suppress_dimension_line_2", s.suppress_dimension_line_2);
    if (!s.color_hex.trimmed().isEmpty())
        o.insert(QStringLiteral("color_hex"), s.color_hex.trimmed());
    o.insert(QStringLiteral("layer"), s.layer);
    return o;
}

DimensionStyleData dimensionStyleFromJson(const QJsonObject& o)
{
    DimensionStyleData s;
    s.id = string(o, QStringLiteral("id"));
    s.name = string(o, QStringLiteral("name"));
    s.text_height = number(o, QStringLiteral("text_height"), 2.5);
    s.text_offset = number(o, QStringLiteral("text_offset"), 0.625);
    s.lines_arrows = readDimensionLinesArrowsJson(o, DimensionLinesArrows());
    s.text_units = readDimensionTextUnitsJson(o, DimensionTextUnits());
    s.overall_scale = number(o, QStringLiteral("overall_scale"), 1.0);
    s.extension_offset = number(o, QStringLiteral("extension_offset"), 0.625);
    s.extension_extend = number(o, QStringLiteral("extension_extend"), 1.25);
    s.text_only = readTextOnly(o);
    s.suppress_extension_line_1 = boolean(o, QStringLiteral("suppress_extension_line_1"), false);
    s.suppress_extension_line_2 = boolean(o, QStringLiteral("suppress_extension_line_2"), false);
    s.suppress_dimension_line_1 = boolean(o, QStringLiteral("suppress_dimension_line_1"), false);
    s.suppress_dimension_line_2 = boolean(o, QStringLiteral("suppress_dimension_line_2"), false);
    s.color_hex = string(o, QStringLiteral("color_hex"), QStringLiteral("#000000"));
    s.layer = string(o, QStringLiteral("layer"), QStringLiteral("COTAS"));
    return s;
}

QJsonObject dimensionToJson(const DimensionData& d)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), d.id);
    o.insert(QStringLiteral("display_name"), d.display_name);
    o.insert(QStringLiteral("start"), vec3Array(d.start));
    o.insert(QStringLiteral("end"), vec3Array(d.end));
    o.insert(QStringLiteral("offset"), d.offset);
    if (d.has_text_position)
        o.insert(QStringLiteral("text_position"), vec3Array(d.text_position));
    if (!d.text_override.trimmed().isEmpty())
        o.insert(QStringLiteral("text_override"), d.text_override);
    o.insert(QStringLiteral("text_height"), d.text_height);
    o.insert(QStringLiteral("text_offset"), d.text_offset);
    writeDimensionLinesArrowsJson(o, d.lines_arrows, false);
    writeDimensionTextUnitsJson(o, d.text_units, false);
    if (!d.style_id.isEmpty())
        o.insert(QStringLiteral("style_id"), d.style_id);
    o.insert(QStringLiteral("extension_offset"), d.extension_offset);
    o.insert(QStringLiteral("extension_extend"), d.extension_extend);
    writeFlag(o, "text_only", d.text_only);
    writeFlag(o, "suppress_extension_line_1", d.suppress_extension_line_1);
    writeFlag(o, "suppress_extension_line_2", d.suppress_extension_line_2);
    writeFlag(o, "suppress_dimension_line_1", d.suppress_dimension_line_1);
    writeFlag(o, "suppress_dimension_line_2", d.suppress_dimension_line_2);
    o.insert(QStringLiteral("color_hex"), d.color_hex.trimmed());
    o.insert(QStringLiteral("layer"), d.layer);
    o.insert(QStringLiteral("is_visible"), d.is_visible);
    return o;
}

DimensionData dimensionFromJson(const QJsonObject& o)
{
    DimensionData d;
    d.id = string(o, QStringLiteral("id"));
    d.display_name = string(o, QStringLiteral("display_name"));
    d.start = readPoint(o, "start");
    d.end = readPoint(o, "end");
    d.offset = number(o, QStringLiteral("offset"), 0.0);
    if (!std::isfinite(d.offset))
        d.offset = 0.0;
    if (const auto p = vec3(o.value(QLatin1String("text_position")))) {
        d.has_text_position = true;
        d.text_position = *p;
    }
    d.text_override = string(o, QStringLiteral("text_override"), string(o, QStringLiteral("text")));
    // std::max with the bound first turns a NaN into the bound.
    d.text_height = std::max(0.001, number(o, QStringLiteral("text_height"), 2.5));
    d.text_offset = std::max(0.0, number(o, QStringLiteral("text_offset"), 0.625));
    d.lines_arrows = readDimensionLinesArrowsJson(o, DimensionLinesArrows());
    d.text_units = readDimensionTextUnitsJson(o, DimensionTextUnits());
    d.style_id = string(o, QStringLiteral("style_id"));
    d.extension_offset = std::max(0.0, number(o, QStringLiteral("extension_offset"), 0.625));
    d.extension_extend = std::max(0.0, number(o, QStringLiteral("extension_extend"), 1.25));
    d.text_only = readTextOnly(o);
    d.suppress_extension_line_1 = boolean(o, QStringLiteral("suppress_extension_line_1"), false);
    d.suppress_extension_line_2 = boolean(o, QStringLiteral("suppress_extension_line_2"), false);
    d.suppress_dimension_line_1 = boolean(o, QStringLiteral("suppress_dimension_line_1"), false);
    d.suppress_dimension_line_2 = boolean(o, QStringLiteral("suppress_dimension_line_2"), false);
    if (d.text_only) {
        d.suppress_extension_line_1 = d.suppress_extension_line_2 = true;
        d.suppress_dimension_line_1 = d.suppress_dimension_line_2 = true;
    }
    d.color_hex = string(o, QStringLiteral("color_hex"), QStringLiteral("#000000"));
    d.layer =
        canonicalPhysicalLayerName(string(o, QStringLiteral("layer"), QStringLiteral("COTAS")));
    d.is_visible = boolean(o, QStringLiteral("is_visible"), true);
    return d;
}

void writeDimensionSections(const Project& project, QJsonObject& root)
{
    // The repairs run on a scratch copy of the style list only; the project stays as it is.
    Project scratch;
    scratch.cotas_styles = project.cotas_styles;
    scratch.cotas_default_style_id = project.cotas_default_style_id;
    scratch.ensureDefaultDimensionStyles();
    QJsonArray styles;
    for (const DimensionStyleData& s : std::as_const(scratch.cotas_styles))
        styles.append(dimensionStyleToJson(s));
    root.insert(QStringLiteral("cotas_styles"), styles);
    root.insert(QStringLiteral("cotas_default_style_id"), scratch.cotas_default_style_id);
    if (project.cotas_data.isEmpty())
        return;
    QJsonArray dims;
    for (const DimensionData& d : project.cotas_data)
        dims.append(dimensionToJson(d));
    root.insert(QStringLiteral("cotas_data"), dims);
}

void readDimensionSections(const QJsonObject& root, Project& project)
{
    project.cotas_styles.clear();
    project.cotas_default_style_id = string(root, QStringLiteral("cotas_default_style_id"));
    const QJsonArray styles = array(root, QStringLiteral("cotas_styles"));
    project.cotas_styles.reserve(styles.size());
    for (const QJsonValue& v : styles) {
        if (v.isObject())
            project.cotas_styles.append(dimensionStyleFromJson(v.toObject()));
    }
    project.ensureDefaultDimensionStyles();
    const QJsonArray dims = array(root, QStringLiteral("cotas_data"));
    project.cotas_data.reserve(project.cotas_data.size() + dims.size());
    for (const QJsonValue& v : dims) {
        if (v.isObject())
            project.cotas_data.append(dimensionFromJson(v.toObject()));
    }
}

} // namespace Corva
