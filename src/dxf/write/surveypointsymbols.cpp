#include "dxf/write/surveypointsymbols.h"

#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/dxfgeometry.h"
#include "dxf/write/dxfwriterstate.h"
#include "model/entities/surveypointshape.h"

#include <QJsonArray>

#include <cmath>

namespace Corva::SurveyPointSymbol {

namespace {

using P = Primitive;

P line(double x1, double y1, double x2, double y2)
{
    P p;
    p.kind = P::Line;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    return p;
}

P circle(double r, P::Fill fill)
{
    P p;
    p.kind = P::Circle;
    p.r = r;
    p.fill = fill;
    return p;
}

P polygon(QList<QPointF> pts, P::Fill fill)
{
    P p;
    p.kind = P::Polygon;
    p.points = std::move(pts);
    p.fill = fill;
    return p;
}

QList<P> cross(double s) { return {line(0, s, 0, -s), line(-s, 0, s, 0)}; }
QList<P> ex(double s) { return {line(-s, s, s, -s), line(-s, -s, s, s)}; }
P square(P::Fill fill) { return polygon({{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}, fill); }

} // namespace

QList<Primitive> primitives(const QString& shapeId)
{
    const QString id = normalizeSurveyPointShapeId(shapeId);
    constexpr double d = 0.70710678;
    const P ring = circle(1, P::FillColorOnly);
    const P dot = circle(0.16, P::StrokeFill);
    if (id == QLatin1StringView("punto"))
        return {circle(0.32, P::StrokeFill)};
    if (id == QLatin1StringView("cruz"))
        return cross(1);
    if (id == QLatin1StringView("tic"))
        return {line(0, 0, 0, 1)};
    if (id == QLatin1StringView("asterisco"))
        return cross(1) + ex(d);
    if (id == QLatin1StringView("circulo"))
        return {ring};
    if (id == QLatin1StringView("circulo_punto"))
        return {ring, dot};
    if (id == QLatin1StringView("circulo_cruz"))
        return QList<P>{ring} + cross(1);
    if (id == QLatin1StringView("circulo_x"))
        return QList<P>{ring} + ex(d);
    if (id == QLatin1StringView("circulo_tic"))
        return {ring, line(0, 0, 0, 1)};
    if (id == QLatin1StringView("circulo_relleno"))
        return {circle(1, P::FillOrStroke)};
    if (id == QLatin1StringView("cuadrado"))
        return {square(P::FillColorOnly)};
    if (id == QLatin1StringView("cuadrado_punto"))
        return {square(P::FillColorOnly), dot};
    if (id == QLatin1StringView("cuadrado_cruz"))
        return QList<P>{square(P::FillColorOnly)} + cross(1);
    if (id == QLatin1StringView("cuadrado_x"))
        return QList<P>{square(P::FillColorOnly)} + ex(1);
    if (id == QLatin1StringView("cuadrado_relleno"))
        return {square(P::FillOrStroke)};
    if (id == QLatin1StringView("mira"))
        return QList<P>{circle(0.6, P::FillColorOnly)} + cross(1);
    if (id == QLatin1StringView("triangulo"))
        return {polygon({{0, 1}, {0.8660254, -0.5}, {-0.8660254, -0.5}}, P::FillColorOnly)};
    if (id == QLatin1StringView("diamante"))
        return {polygon({{0, 1}, {1, 0}, {0, -1}, {-1, 0}}, P::FillColorOnly)};
    if (id == QLatin1StringView("estrella")) {
        QList<QPointF> star;
        for (int i = 0; i < 10; ++i) {
            const double deg = 90.0 - 36.0 * i; // clockwise from the top
            const double r = i % 2 == 0 ? 1.0 : 0.4;
            star.append(QPointF(r * std::cos(deg * M_PI / 180), r * std::sin(deg * M_PI / 180)));
        }
        return {polygon(star, P::FillColorOnly)};
    }
    return ex(1); // "x" and every id that names no shape
}

} // namespace Corva::SurveyPointSymbol

DxfSurveyPointStyle surveyPointStyleFromLayoutJson(const QJsonObject& layout, const QJsonObject& project)
{
    QJsonObject merged = project.value(QLatin1StringView("survey_point_style")).toObject();
    const QJsonObject own = layout.value(QLatin1StringView("survey_point_style")).toObject();
    for (auto it = own.begin(); it != own.end(); ++it)
        merged.insert(it.key(), it.value());
    DxfSurveyPointStyle st;
    st.showLabels = merged.value(QLatin1StringView("show_labels")).toBool(true);
    st.colorByDescription = merged.value(QLatin1StringView("color_by_description")).toBool(true);
    st.textHeight = std::max(merged.value(QLatin1StringView("text_height")).toDouble(1.0), 0.01);
    st.pointRadius = std::max(merged.value(QLatin1StringView("point_radius")).toDouble(0.5), 0.05);
    if (!std::isfinite(st.textHeight))
        st.textHeight = 1.0;
    if (!std::isfinite(st.pointRadius))
        st.pointRadius = 0.5;
    if (merged.contains(QLatin1StringView("point_shape")))
        st.pointShape = Corva::normalizeSurveyPointShapeId(merged.value(QLatin1StringView("point_shape")).toString());
    if (merged.value(QLatin1StringView("label_type")).isString())
        st.labelType = merged.value(QLatin1StringView("label_type")).toString().trimmed().toLower();
    const QColor base = jsonRgbColor(merged.value(QLatin1StringView("base_color")));
    if (base.isValid())
        st.baseColor = base;
    const QColor label = jsonRgbColor(merged.value(QLatin1StringView("label_color")));
    if (label.isValid())
        st.labelColor = label;
    return st;
}

QString surveyPointColorKeyForDxf(const QJsonObject& point)
{
    QString key = point.value(QLatin1StringView("descripcion")).toString().trimmed();
    if (key.isEmpty())
        key = point.value(QLatin1StringView("nombre")).toString().trimmed();
    return key.toLower();
}

void writeDxfSurveyPointSymbol(QTextStream& s, double x, double y, double size,
                               const QString& shapeId, const QString& layer,
                               const QColor& strokeColor, int lineweight, const QColor& fillColor)
{
    using namespace Corva::SurveyPointSymbol;
    if (!(size > 1e-9) || !std::isfinite(size) || !std::isfinite(x) || !std::isfinite(y))
        return;
    Corva::DxfWriterState& st = Corva::dxfWriterState();
    const Corva::DxfTrueColorScope restore(strokeColor);
    const QColor symbolColor = st.trueColorOverride;
    const int lw = std::clamp(lineweight, 0, 211);
    const bool fillVisible = fillColor.isValid() && fillColor.alpha() >= 1;

    auto hatch = [&](const QList<QPointF>& ring, const QColor& color, bool translucent) {
        st.trueColorOverride = color;
        if (translucent)
            st.transparency = std::clamp(color.alpha(), 26, 255);
        writeDxfHatchPolygonEntity(s, ring, layer, -1);
        st.trueColorOverride = symbolColor;
        st.transparency = restore.savedTransparency();
    };

    for (const Primitive& p : primitives(shapeId)) {
        if (p.kind == Primitive::Line) {
            writeDxfLineEntity(s, x + p.x1 * size, y + p.y1 * size, x + p.x2 * size, y + p.y2 * size,
                               layer, -1, lw);
            continue;
        }
        QList<QPointF> ring;
        double radius = 0;
        if (p.kind == Primitive::Circle) {
            radius = std::max(p.r * size, 0.02);
            const int n = p.r < 0.5 ? 16 : 36;
            const double cx = x + p.cx * size, cy = y + p.cy * size;
            for (int i = 0; i < n; ++i) {
                const double a = 2 * M_PI * i / n;
                ring.append(QPointF(cx + radius * std::cos(a), cy + radius * std::sin(a)));
            }
        } else {
            for (const QPointF& q : p.points)
                ring.append(QPointF(x + q.x() * size, y + q.y() * size));
        }
        bool outlineAsPolyline = p.kind == Primitive::Polygon;
        switch (p.fill) {
        case Primitive::FillColorOnly:
            if (fillVisible)
                hatch(ring, fillColor, true);
            break;
        case Primitive::FillOrStroke:
            if (fillVisible)
                hatch(ring, fillColor, true);
            else
                hatch(ring, symbolColor, false);
            outlineAsPolyline = true;
            break;
        case Primitive::StrokeFill:
            hatch(ring, symbolColor, false);
            outlineAsPolyline = true;
            break;
        case Primitive::NoFill:
            break;
        }
        if (outlineAsPolyline)
            writeDxfCadPolylineEntityColored(s, ring, layer, true, -1, lw);
        else
            writeDxfCircleEntity(s, x + p.cx * size, y + p.cy * size, radius, layer, -1, lw);
    }
}

namespace Corva::SurveyPointGrouping {

namespace {

QString stringOr(const QJsonObject& o, QLatin1StringView key, QLatin1StringView fallback)
{
    const QJsonValue v = o.value(key);
    if (v.isString())
        return v.toString();
    return o.value(fallback).toString();
}

// A whole number, else -1.
int wholeOrNone(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble())
        return -1;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 2147483647.0)
        return -1;
    return int(d);
}

// The hex key parsed as a colour, else the three components (none when any is negative, each
// capped at 255); -1 in all three for none.
void readColour(const QJsonObject& o, QLatin1StringView hex, QLatin1StringView r, QLatin1StringView g,
                QLatin1StringView b, int& outR, int& outG, int& outB)
{
    const QColor parsed = QColor::fromString(o.value(hex).toString().trimmed());
    if (parsed.isValid()) {
        outR = parsed.red();
        outG = parsed.green();
        outB = parsed.blue();
        return;
    }
    const int cr = wholeOrNone(o, r), cg = wholeOrNone(o, g), cb = wholeOrNone(o, b);
    if (cr < 0 || cg < 0 || cb < 0) {
        outR = outG = outB = -1;
        return;
    }
    outR = std::min(cr, 255);
    outG = std::min(cg, 255);
    outB = std::min(cb, 255);
}

} // namespace

Item itemOfExportJson(const QJsonObject& point, SurveyPoint& into)
{
    into.nombre = stringOr(point, QLatin1StringView("nombre"), QLatin1StringView("name"));
    into.descripcion = stringOr(point, QLatin1StringView("descripcion"), QLatin1StringView("description"));
    const QJsonArray pos = point.value(QLatin1StringView("pos")).toArray();
    if (pos.size() >= 2) {
        into.pos.x = pos[0].toDouble(0.0);
        into.pos.y = pos[1].toDouble(0.0);
    } else {
        into.pos.x = point.value(QLatin1StringView("x")).toDouble(0.0);
        into.pos.y = point.value(QLatin1StringView("y")).toDouble(0.0);
    }
    into.layer = point.value(QLatin1StringView("layer")).toString();
    const QJsonValue visible = point.value(QLatin1StringView("is_visible"));
    into.is_visible = visible.isBool() ? visible.toBool()
                                       : point.value(QLatin1StringView("visible")).toBool(true);
    readColour(point, QLatin1StringView("color_hex"), QLatin1StringView("color_r"), QLatin1StringView("color_g"),
               QLatin1StringView("color_b"), into.color_r, into.color_g, into.color_b);
    readColour(point, QLatin1StringView("label_color_hex"), QLatin1StringView("label_color_r"),
               QLatin1StringView("label_color_g"), QLatin1StringView("label_color_b"), into.label_color_r,
               into.label_color_g, into.label_color_b);
    into.point_shape = point.value(QLatin1StringView("point_shape")).toString();
    into.point_radius = point.value(QLatin1StringView("point_radius")).toDouble(0.0);
    into.label_text_height = point.value(QLatin1StringView("label_text_height")).toDouble(0.0);
    into.extra.clear();
    const QJsonObject extra = point.value(QLatin1StringView("extra_fields")).toObject();
    for (auto it = extra.begin(); it != extra.end(); ++it)
        into.extra.insert(it.key(), it.value().isString() ? it.value().toString() : QString());
    return itemOf(into, QPointF(into.pos.x, into.pos.y));
}

} // namespace Corva::SurveyPointGrouping
