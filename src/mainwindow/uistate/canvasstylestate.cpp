#include "mainwindow/uistate/canvasstylestate.h"

#include "cad/text/cadtextstylekeys.h"
#include "dxf/write/dxfpairs.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

const char* const kColorKeys[kLotElementColorCount] = {
    "lot_el_poligono",   "lot_el_circulos",    "lot_el_vertices",  "lot_el_distancias",
    "lot_el_rumbos",     "lot_el_angulos",     "lot_el_etiquetas", "lot_el_propietario",
    "lot_el_nombre_lote", "lot_el_area",       "lot_el_perimetro", "lot_el_contexto",
    "lot_el_grilla",     "lot_el_manzana",
};

const QString kPoligonoLineweightKey = QStringLiteral("lot_el_poligono_paper_lineweight_mm");
const QString kContextoLineweightKey = QStringLiteral("lot_el_contexto_paper_lineweight_mm");
const QString kThemeKey = QStringLiteral("canvas_theme");

bool positiveFinite(double v)
{
    return std::isfinite(v) && v > 0.0;
}

int attachmentPointFromJson(const QJsonValue& v)
{
    const double d = v.toDouble();
    int point = 0;
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e9) {
        point = static_cast<int>(d);
    }
    return std::clamp(point, 1, 9);
}

} // namespace

QString lotElementColorKey(LotElementColor element)
{
    return QString::fromLatin1(kColorKeys[static_cast<int>(element)]);
}

void writeCanvasStyleKeys(const CanvasStyleState& canvas, QJsonObject& state)
{
    for (int i = 0; i < kLotElementColorCount; ++i) {
        const auto element = static_cast<LotElementColor>(i);
        QColor c = canvas.color(element);
        if (element == LotElementColor::Angulos && !c.isValid()) {
            c = canvas.color(LotElementColor::Rumbos);
        }
        if (c.isValid()) {
            state.insert(lotElementColorKey(element), c.name());
        } else {
            state.remove(lotElementColorKey(element));
        }
    }
    state.insert(kPoligonoLineweightKey, canvas.poligonoPaperLineweightMm);
    state.insert(kContextoLineweightKey, canvas.contextoPaperLineweightMm);
    state.insert(kThemeKey, canvas.lightTheme ? QStringLiteral("light") : QStringLiteral("dark"));
}

double snappedPaperLineweightMm(const QJsonValue& value, double fallbackMm)
{
    double mm = value.isDouble() ? value.toDouble() : fallbackMm;
    if (!std::isfinite(mm) || mm < 0.0) {
        mm = fallbackMm;
    }
    mm = std::clamp(mm, 0.0, 2.11);
    // Rounded halves up before snapping, so 0.165 mm counts as 17 hundredths.
    const int hundredths = static_cast<int>(std::floor(mm * 100.0 + 0.5 + 1e-9));
    return layoutDxfLineweightCode(hundredths) / 100.0;
}

void applyCanvasStyleKeys(const QJsonObject& state, CanvasStyleState& canvas)
{
    canvas.setColor(LotElementColor::Angulos, QColor());
    for (int i = 0; i < kLotElementColorCount; ++i) {
        const auto element = static_cast<LotElementColor>(i);
        const QString key = lotElementColorKey(element);
        if (!state.contains(key)) {
            continue;
        }
        const QColor c = QColor::fromString(state.value(key).toString());
        if (c.isValid()) {
            canvas.setColor(element, c);
        }
    }
    canvas.poligonoPaperLineweightMm = snappedPaperLineweightMm(state.value(kPoligonoLineweightKey), 0.7);
    canvas.contextoPaperLineweightMm = snappedPaperLineweightMm(state.value(kContextoLineweightKey), 0.25);
    if (state.contains(kThemeKey)) {
        canvas.lightTheme = state.value(kThemeKey).toString() == QLatin1String("light");
    }
}

TextData normalizedDefaultCadTextStyle(TextData style)
{
    style.font_family = style.font_family.trimmed();
    if (style.font_family.isEmpty()) {
        style.font_family = QStringLiteral("Arial");
    }
    style.height = positiveFinite(style.height) ? std::max(style.height, 0.01) : 2.5;
    style.width = positiveFinite(style.width) ? style.width : 0.0;
    style.width_factor = positiveFinite(style.width_factor) ? std::clamp(style.width_factor, 0.1, 5.0) : 1.0;
    style.line_spacing_factor = positiveFinite(style.line_spacing_factor)
                                    ? std::clamp(style.line_spacing_factor, 0.5, 4.0)
                                    : 1.0;
    style.rotation = std::isfinite(style.rotation) ? style.rotation : 0.0;
    const QString alignment = style.alignment.trimmed();
    if (alignment.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0) {
        style.alignment = QStringLiteral("center");
    } else if (alignment.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0) {
        style.alignment = QStringLiteral("right");
    } else {
        style.alignment = QStringLiteral("left");
    }
    const QColor color = QColor::fromString(style.color_hex.trimmed());
    style.color_hex = color.isValid() ? color.name() : QString();
    style.layer = style.layer.trimmed();
    if (style.layer.isEmpty()) {
        style.layer = QStringLiteral("Textos");
    }
    style.attachment_point = std::clamp(style.attachment_point, 1, 9);
    return style;
}

QJsonObject defaultCadTextStyleToJson(const TextData& current)
{
    const TextData style = normalizedDefaultCadTextStyle(current);
    QJsonObject json{
        {QStringLiteral("font_family"), style.font_family},
        {QStringLiteral("height"), style.height},
        {QStringLiteral("width"), style.width},
        {QStringLiteral("width_factor"), style.width_factor},
        {QStringLiteral("line_spacing_factor"), style.line_spacing_factor},
        {QStringLiteral("rotation"), style.rotation},
        {QStringLiteral("alignment"), style.alignment},
        {QStringLiteral("bold"), style.bold},
        {QStringLiteral("italic"), style.italic},
        {QStringLiteral("color_hex"), style.color_hex},
        {QStringLiteral("layer"), style.layer},
        {QStringLiteral("attachment_point"), style.attachment_point},
    };
    QStringList keys = cadTextStyleKeys();
    keys << QStringLiteral("cad_vertical_anchor") << QStringLiteral("cad_paragraph_alignment");
    QJsonObject cadStyle;
    for (const QString& key : keys) {
        if (style.cad_text_data.contains(key)) {
            cadStyle.insert(key, style.cad_text_data.value(key));
        }
    }
    if (!cadStyle.isEmpty()) {
        json.insert(QStringLiteral("cad_style"), cadStyle);
    }
    return json;
}

void applyDefaultCadTextStyleJson(const QJsonValue& value, TextData& style)
{
    if (!value.isObject()) {
        return;
    }
    TextData result = normalizedDefaultCadTextStyle(style);
    const QJsonObject json = value.toObject();
    const auto readString = [&json](const char* key, QString& field) {
        const QJsonValue v = json.value(QLatin1String(key));
        if (v.isString()) {
            field = v.toString();
        }
    };
    const auto readNumber = [&json](const char* key, double& field) {
        const QJsonValue v = json.value(QLatin1String(key));
        if (v.isDouble() && std::isfinite(v.toDouble())) {
            field = v.toDouble();
        }
    };
    const auto readBool = [&json](const char* key, bool& field) {
        const QJsonValue v = json.value(QLatin1String(key));
        if (v.isBool()) {
            field = v.toBool();
        }
    };
    readString("font_family", result.font_family);
    readString("alignment", result.alignment);
    readString("color_hex", result.color_hex);
    readString("layer", result.layer);
    readNumber("height", result.height);
    readNumber("width", result.width);
    readNumber("width_factor", result.width_factor);
    readNumber("line_spacing_factor", result.line_spacing_factor);
    readNumber("rotation", result.rotation);
    readBool("bold", result.bold);
    readBool("italic", result.italic);
    const QJsonValue attachment = json.value(QLatin1String("attachment_point"));
    if (attachment.isDouble()) {
        result.attachment_point = attachmentPointFromJson(attachment);
    }
    const QJsonObject cadStyle = json.value(QLatin1String("cad_style")).toObject();
    for (auto it = cadStyle.begin(); it != cadStyle.end(); ++it) {
        result.cad_text_data.insert(it.key(), it.value());
    }
    style = normalizedDefaultCadTextStyle(result);
}

} // namespace Corva
