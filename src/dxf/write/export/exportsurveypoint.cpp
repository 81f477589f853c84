#include "dxf/write/export/exportsurveypoint.h"

#include "dxf/write/dxflayername.h"
#include "dxf/write/export/exportgeometry.h"
#include "dxf/write/surveypointsymbols.h"
#include "model/entities/surveypointshape.h"
#include "model/file/jsonfieldreaders.h"

#include <QJsonArray>

#include <cmath>

namespace {

using Corva::FileRead::boolean;
using Corva::FileRead::integer;
using Corva::FileRead::number;

QString text(const QJsonObject& o, const char* key) { return Corva::FileRead::string(o, QLatin1StringView(key)); }

// A string member, else the fallback member, as text.
QString textOr(const QJsonObject& o, const char* key, const char* fallback)
{
    const QJsonValue v = o.value(QLatin1StringView(key));
    return v.isString() ? v.toString() : text(o, fallback);
}

QColor components(const QJsonObject& o, const char* r, const char* g, const char* b)
{
    const int cr = integer(o, QLatin1StringView(r), -1), cg = integer(o, QLatin1StringView(g), -1),
              cb = integer(o, QLatin1StringView(b), -1);
    if (cr < 0 || cg < 0 || cb < 0)
        return {};
    return QColor(std::min(cr, 255), std::min(cg, 255), std::min(cb, 255));
}

} // namespace

QList<ExportSurveyPoint> parseSurveyPoints(const QJsonObject& options)
{
    const QJsonArray list = options.value(QLatin1StringView("survey_points")).toArray();
    QList<ExportSurveyPoint> out;
    out.reserve(list.size());
    Corva::SurveyPoint scratch; // refilled for every point: one uuid for the whole list
    for (const QJsonValue& v : list) {
        const QJsonObject p = v.toObject();
        if (!boolean(p, QStringLiteral("is_visible"), boolean(p, QStringLiteral("visible"), true)))
            continue;
        QJsonArray pos = p.value(QLatin1StringView("pos")).toArray();
        if (pos.size() <= 1)
            pos = QJsonArray{number(p, QStringLiteral("x"), 0.0), number(p, QStringLiteral("y"), 0.0),
                             number(p, QStringLiteral("z"), 0.0)};
        ExportSurveyPoint r;
        r.name = textOr(p, "nombre", "name").trimmed();
        r.description = textOr(p, "descripcion", "description").trimmed();
        r.position.x = pos[0].toDouble(0.0);
        r.position.y = pos[1].toDouble(0.0);
        r.position.z = pos.size() >= 3 ? pos[2].toDouble(0.0) : number(p, QStringLiteral("z"), 0.0);
        const QJsonValue layer = p.value(QLatin1StringView("layer"));
        r.dxfLayerName = Corva::normalizedDxfLayerName(layer.isString() ? layer.toString() : QStringLiteral("Puntos CSV"));

        const QJsonObject extra = p.value(QLatin1StringView("extra_fields")).toObject();
        r.color = modelJsonRgbColor(p.value(QLatin1StringView("color_hex")));
        if (!r.color.isValid())
            r.color = components(p, "color_r", "color_g", "color_b");
        if (!r.color.isValid()) {
            for (const char* key : {"gnss_color", "cv_color", "__cv_color", "color"}) {
                const QColor c = QColor::fromString(text(extra, key).trimmed());
                if (c.isValid()) {
                    r.color = c;
                    break;
                }
            }
        }
        r.labelColor = modelJsonRgbColor(p.value(QLatin1StringView("label_color_hex")));
        if (!r.labelColor.isValid())
            r.labelColor = components(p, "label_color_r", "label_color_g", "label_color_b");

        for (const char* key : {"gnss_shape", "cv_shape", "__cv_shape", "point_shape", "shape"}) {
            QString s = text(extra, key).trimmed();
            if (s.isEmpty())
                s = text(p, key).trimmed();
            if (s.isEmpty())
                continue;
            const QString n = Corva::normalizeSurveyPointShapeId(s);
            if (n == QLatin1StringView("x") && s.compare(QLatin1StringView("x"), Qt::CaseInsensitive) != 0)
                continue; // names no known shape
            r.shapeId = n;
            break;
        }
        r.pointRadius = number(p, QStringLiteral("point_radius"), 0.0);
        r.labelTextHeight = number(p, QStringLiteral("label_text_height"), 0.0);
        r.descriptionColorIndex = integer(p, QStringLiteral("description_color_index"), -1);
        const int slot = integer(p, QStringLiteral("label_slot"), -1);
        r.labelSlot = (slot >= 0 && slot <= 7) ? slot : -1;
        const QJsonArray offset = p.value(QLatin1StringView("label_offset")).toArray();
        if (offset.size() >= 2 && offset[0].isDouble() && offset[1].isDouble()) {
            r.labelHasOffset = true;
            r.labelOffset = QPointF(offset[0].toDouble(), offset[1].toDouble());
        }
        r.extraFields = extra;
        r.groupingItem = Corva::SurveyPointGrouping::itemOfExportJson(p, scratch);
        if (std::isfinite(r.position.x) && std::isfinite(r.position.y))
            out.append(r);
    }
    return out;
}
