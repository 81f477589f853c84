#include "dxf/write/export/exportdimensions.h"

#include "dxf/write/dxflayername.h"
#include "dxf/write/export/exportcadtext.h"
#include "geo/injectedmeasure.h"
#include "model/entities/dimension/dimensionmeasurementformat.h"
#include "model/entities/dimension/dimensiongroupjson.h"
#include "model/file/jsonfieldreaders.h"
#include "model/format/formatconfig.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

using namespace Corva;

// The value of the first of the two keys the object holds, as a flag (false when not a flag).
bool firstFlag(const QJsonObject& o, const char* first, const char* second)
{
    for (const char* key : {first, second}) {
        const QJsonValue v = o.value(QLatin1StringView(key));
        if (!v.isUndefined())
            return v.toBool(false);
    }
    return false;
}

} // namespace

QPointF jsonDimensionPoint(const QJsonObject& object, const QString& arrayKey,
                           const QString& xKey, const QString& yKey)
{
    const QJsonArray a = object.value(arrayKey).toArray();
    if (a.size() >= 2)
        return QPointF(a.at(0).toDouble(0.0), a.at(1).toDouble(0.0));
    return QPointF(object.value(xKey).toDouble(0.0), object.value(yKey).toDouble(0.0));
}

QList<DxfAlignedDimension> parseCadDimensions(const QJsonObject& project, const FormatConfig& formats)
{
    using namespace Corva::FileRead;
    const QJsonArray list = project.value(QStringLiteral("cad_dimensions")).toArray();
    QList<DxfAlignedDimension> out;
    out.reserve(list.size());
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        const QJsonValue visible = o.value(QStringLiteral("visible"));
        if (!(visible.isBool() ? visible.toBool() : boolean(o, QStringLiteral("is_visible"), true)))
            continue;
        DxfAlignedDimension d;
        const QJsonValue layerName = o.value(QStringLiteral("layer_name"));
        d.layerName = normalizedDxfLayerName(
            layerName.isString() ? layerName.toString() : string(o, QStringLiteral("layer"), QStringLiteral("COTAS")));
        d.colorAci = integer(o, QStringLiteral("color_aci"), -1);
        d.trueColor = exportColorFromJson(o);
        d.start = jsonDimensionPoint(o, QStringLiteral("start"), QStringLiteral("x1"), QStringLiteral("y1"));
        d.end = jsonDimensionPoint(o, QStringLiteral("end"), QStringLiteral("x2"), QStringLiteral("y2"));
        d.dimensionPoint = jsonDimensionPoint(o, QStringLiteral("dimension_point"), QStringLiteral("dim_x"),
                                              QStringLiteral("dim_y"));
        if (o.contains(QStringLiteral("offset"))) {
            d.offset = o.value(QStringLiteral("offset")).toDouble(0.0);
            d.hasOffset = std::isfinite(d.offset);
        }
        if (o.contains(QStringLiteral("text_position")) || o.contains(QStringLiteral("text_x"))
            || o.contains(QStringLiteral("text_y"))) {
            d.textPosition = jsonDimensionPoint(o, QStringLiteral("text_position"), QStringLiteral("text_x"),
                                                QStringLiteral("text_y"));
            d.hasTextPosition = true;
        }
        d.textHeight = std::max(0.2, number(o, QStringLiteral("text_height"), 2.5));
        d.textGap = std::max(0.0, number(o, QStringLiteral("text_offset"), d.textHeight * 0.25));
        d.linesArrows = readDimensionLinesArrowsJson(o, DimensionLinesArrows{});
        d.textUnits = readDimensionTextUnitsJson(o, DimensionTextUnits{});
        const bool ownDecimals = o.contains(QStringLiteral("format_decimals"));
        d.defaultDecimals = integer(o, QStringLiteral("format_decimals"), 2);
        d.extensionOffset = std::max(0.0, number(o, QStringLiteral("extension_offset"), d.textHeight * 0.25));
        d.extensionExtend = std::max(0.0, number(o, QStringLiteral("extension_extend"), d.textHeight * 0.5));
        d.textOverride = string(o, QStringLiteral("text")).trimmed();
        d.hasTextOverride = !d.textOverride.isEmpty();
        const QJsonValue textOnly = o.value(QStringLiteral("text_only"));
        if (textOnly.isBool() ? textOnly.toBool() : boolean(o, QStringLiteral("solo_texto"), false)) {
            d.suppressExtensionLine1 = d.suppressExtensionLine2 = true;
            d.suppressDimensionLine1 = d.suppressDimensionLine2 = true;
        } else {
            d.suppressExtensionLine1 = firstFlag(o, "suppress_extension_line_1", "suppress_extension_1");
            d.suppressExtensionLine2 = firstFlag(o, "suppress_extension_line_2", "suppress_extension_2");
            d.suppressDimensionLine1 = firstFlag(o, "suppress_dimension_line_1", "suppress_dimension_1");
            d.suppressDimensionLine2 = firstFlag(o, "suppress_dimension_line_2", "suppress_dimension_2");
        }
        if (!resolveAlignedDimensionGeometry(d))
            continue;
        if (!ownDecimals)
            d.defaultDecimals = std::clamp(formats.decimales_distancia, 0, 6);
        if (!d.hasTextOverride) {
            d.textOverride = formatDimensionMeasurement(d.measurement * InjectedMeasure::lengthScale(d.start.x(), d.start.y(), d.end.x(), d.end.y()),
                                                        d.textUnits, d.defaultDecimals);
        }
        d.style = readDimStyleExportJson(o, d.defaultDecimals);
        out.append(d);
    }
    return out;
}
