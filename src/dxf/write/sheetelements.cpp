#include "dxf/write/sheetelements.h"

#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/dxfwriterstate.h"

#include <algorithm>
#include <cmath>
#include <optional>

double layoutDxfElementPaintZ(const QJsonObject& element)
{
    const QJsonValue z = element.value(QLatin1StringView("z_value"));
    const double v = z.isDouble() ? z.toDouble() : 0.0;
    return std::max(v, -49.0);
}

QList<int> layoutDxfElementPaintOrder(const QJsonArray& elements)
{
    QList<int> order(elements.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&elements](int a, int b) {
        return layoutDxfElementPaintZ(elements[a].toObject()) < layoutDxfElementPaintZ(elements[b].toObject());
    });
    return order;
}

namespace {

std::optional<double> numberOf(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

QColor rgbFrom(const QJsonValue& r, const QJsonValue& g, const QJsonValue& b)
{
    int c[3];
    const QJsonValue parts[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        const auto n = numberOf(parts[i]);
        if (!n || !std::isfinite(*n))
            return {};
        const double rounded = *n >= 0 ? std::trunc(*n + 0.5) : std::trunc(*n - 0.5);
        if (rounded < 0)
            return {};
        c[i] = int(std::min(rounded, 255.0));
    }
    return QColor(c[0], c[1], c[2]);
}

} // namespace

QColor layoutDxfColorValue(const QJsonValue& value)
{
    if (value.isString()) {
        const QString s = value.toString().trimmed();
        const QString low = s.toLower();
        static const QStringList none{QString(), "none", "null", "bylayer", "por capa", "por_capa",
                                      "transparent", "sin relleno"};
        if (none.contains(low))
            return {};
        const QColor c = QColor::fromString(s);
        return (c.isValid() && c.alpha() > 0) ? c : QColor();
    }
    if (value.isArray()) {
        const QJsonArray a = value.toArray();
        if (a.size() < 3)
            return {};
        return rgbFrom(a[0], a[1], a[2]);
    }
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        QColor c = layoutDxfColorValue(o.value(QLatin1StringView("hex")));
        if (!c.isValid())
            c = layoutDxfColorValue(o.value(QLatin1StringView("color_hex")));
        if (!c.isValid())
            c = rgbFrom(o.value(QLatin1StringView("r")), o.value(QLatin1StringView("g")), o.value(QLatin1StringView("b")));
        return c;
    }
    return {};
}

QColor elementStrokeOverrideColor(const QJsonObject& element)
{
    static const char* keys[] = {"stroke_color", "strokeColor", "line_color", "lineColor", "color"};
    const QJsonObject props = element.value(QLatin1StringView("properties")).toObject();
    for (const QJsonObject* o : {&props, &element}) {
        for (const char* k : keys) {
            const auto it = o->constFind(QLatin1StringView(k));
            if (it != o->constEnd())
                return layoutDxfColorValue(it.value());
        }
    }
    return {};
}

QPointF sheetPointToDxf(const QPointF& p)
{
    const Corva::DxfWriterState& st = Corva::dxfWriterState();
    if (st.flattenToModel)
        return {p.x() * st.flattenScale, (st.flattenReferenceHeight - p.y()) * st.flattenScale};
    if (st.paperSpace && st.paperHeight > 0)
        return {p.x(), st.paperHeight - p.y()};
    return {p.x(), -p.y()};
}

void writeDxfSceneLine(QTextStream& s, const QPointF& a, const QPointF& b, const QString& layer,
                       const QString& linetype, double linetypeScale, int lineweight)
{
    const QPointF p = sheetPointToDxf(a), q = sheetPointToDxf(b);
    writeDxfLineEntity(s, p.x(), p.y(), q.x(), q.y(), layer, -1, lineweight, linetype, linetypeScale);
}

void writeDxfPolylineEntity(QTextStream& s, const QList<QPointF>& points, const QString& layer,
                            bool closed, const QString& linetype, double linetypeScale,
                            int lineweight)
{
    if (points.size() < 2)
        return;
    QList<QPointF> converted;
    converted.reserve(points.size());
    for (const QPointF& p : points)
        converted.append(sheetPointToDxf(p));
    writeDxfCadPolylineEntityColored(s, converted, layer, closed, -1, lineweight, linetype, linetypeScale);
}

namespace Corva::NorthArrowLink {

bool isPrincipalViewportType(const QString& type)
{
    static const QStringList location{"location", "localizacion", QString::fromUtf8("localización"),
                                      "localization", "ubicacion", QString::fromUtf8("ubicación")};
    return !location.contains(type.trimmed().toLower());
}

QString stableViewportId(const QString& elementId, const QString& name)
{
    const QString id = elementId.trimmed();
    if (!id.isEmpty())
        return id;
    return QStringLiteral("legacy_") + name.trimmed().toCaseFolded();
}

Candidate candidateFromViewportJson(const QJsonObject& element, bool visible)
{
    Candidate c;
    const QJsonObject props = element.value(QLatin1StringView("properties")).toObject();
    c.name = element.value(QLatin1StringView("name")).toString();
    c.id = stableViewportId(element.value(QLatin1StringView("element_id")).toString(), c.name);
    QString type = QStringLiteral("principal");
    if (element.value(QLatin1StringView("viewport_type")).isString())
        type = element.value(QLatin1StringView("viewport_type")).toString();
    else if (props.value(QLatin1StringView("viewport_type")).isString())
        type = props.value(QLatin1StringView("viewport_type")).toString();
    c.principal = isPrincipalViewportType(type);
    c.visible = visible;
    const QJsonValue twist = props.value(QLatin1StringView("view_twist_deg"));
    if (twist.isDouble() && std::isfinite(twist.toDouble())) {
        double t = twist.toDouble();
        if (!(t > -180.0 && t <= 180.0)) {
            t = std::fmod(t, 360.0);
            if (t > 180.0)
                t -= 360.0;
            else if (t <= -180.0)
                t += 360.0;
        }
        c.twistDegrees = std::abs(t) < 1e-12 ? 0.0 : t;
    }
    return c;
}

} // namespace Corva::NorthArrowLink
