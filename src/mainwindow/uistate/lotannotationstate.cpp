#include "mainwindow/uistate/lotannotationstate.h"

#include "model/entities/surveypointshape.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

struct NumberKey
{
    const char* key;
    double LotAnnotationStyleState::*field;
    double minimum;
    double maximum;
    int decimals;
};

// Sizes that keep the current value when missing, with the ranges and decimals of their
// controls. The name height, lot label size, angle sizes and callout factors have their own
// fallbacks and are read apart.
const NumberKey kPlainNumbers[] = {
    {"vertex_text_height", &LotAnnotationStyleState::vertexTextHeight, 0.1, 10000, 2},
    {"vertex_label_distance", &LotAnnotationStyleState::vertexLabelDistance, 0, 10000, 2},
    {"vertex_circle_radius", &LotAnnotationStyleState::vertexCircleRadius, 0.1, 10000, 2},
    {"segment_text_height", &LotAnnotationStyleState::segmentTextHeight, 0.1, 10000, 2},
    {"segment_label_distance", &LotAnnotationStyleState::segmentLabelDistance, 0, 10000, 2},
    {"bearing_text_height", &LotAnnotationStyleState::bearingTextHeight, 0.1, 10000, 2},
    {"bearing_label_distance", &LotAnnotationStyleState::bearingLabelDistance, 0, 10000, 2},
    {"owner_text_height", &LotAnnotationStyleState::ownerTextHeight, 0.1, 10000, 2},
    {"area_perimeter_text_height", &LotAnnotationStyleState::areaPerimeterTextHeight, 0.1, 10000, 2},
    {"lot_label_rotation", &LotAnnotationStyleState::lotLabelRotation, 0, 360, 1},
    {"centroid_size", &LotAnnotationStyleState::centroidSize, 0.1, 10000, 2},
    {"centroid_text_height", &LotAnnotationStyleState::centroidTextHeight, 0.1, 10000, 2},
    {"altura_texto_csv_var", &LotAnnotationStyleState::surveyPointTextSize, 0.01, 10000, 2},
    {"radio_punto_csv_var", &LotAnnotationStyleState::surveyPointRadius, 0.1, 10000, 2},
    {"directrices_threshold", &LotAnnotationStyleState::directricesThreshold, 0.1, 100, 2},
    {"directrix_length", &LotAnnotationStyleState::directrixLength, 0.5, 10000, 2},
    {"altura_texto_manzana_var", &LotAnnotationStyleState::blockTextHeight, 0.1, 10000, 2},
};

struct BoolKey
{
    const char* key;
    bool LotAnnotationStyleState::*field;
};

const BoolKey kPlainBools[] = {
    {"show_vertex_labels", &LotAnnotationStyleState::showVertexLabels},
    {"shared_vertex_labels", &LotAnnotationStyleState::sharedVertexLabels},
    {"show_segment_labels", &LotAnnotationStyleState::showSegmentLabels},
    {"show_bearing_labels", &LotAnnotationStyleState::showBearingLabels},
    {"show_owner", &LotAnnotationStyleState::showOwner},
    {"show_name", &LotAnnotationStyleState::showName},
    {"show_area", &LotAnnotationStyleState::showArea},
    {"show_perimeter", &LotAnnotationStyleState::showPerimeter},
    {"show_centroid", &LotAnnotationStyleState::showCentroid},
    {"mostrar_puntos_csv_var", &LotAnnotationStyleState::showSurveyPoints},
    {"mostrar_etiquetas_csv_var", &LotAnnotationStyleState::showSurveyPointLabels},
    {"colorear_por_descripcion_var", &LotAnnotationStyleState::colorByDescription},
    {"use_directrices", &LotAnnotationStyleState::useDirectrices},
};

struct StringKey
{
    const char* key;
    QString LotAnnotationStyleState::*field;
};

const StringKey kPlainStrings[] = {
    {"owner_label_singular", &LotAnnotationStyleState::ownerLabelSingular},
    {"owner_label_plural", &LotAnnotationStyleState::ownerLabelPlural},
    {"area_prefix", &LotAnnotationStyleState::areaPrefix},
    {"perimeter_prefix", &LotAnnotationStyleState::perimeterPrefix},
    {"csv_label_type", &LotAnnotationStyleState::surveyPointLabelType},
    {"prefijo_etiqueta_manzana_var", &LotAnnotationStyleState::blockLabelPrefix},
};

// What a spin box with this range and number of decimals shows for the value.
double spinValue(double v, double minimum, double maximum, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::clamp(std::round(v * scale) / scale, minimum, maximum);
}

bool finiteNumber(const QJsonObject& state, const char* key, double& out)
{
    const QJsonValue v = state.value(QLatin1String(key));
    if (!v.isDouble() || !std::isfinite(v.toDouble())) {
        return false;
    }
    out = v.toDouble();
    return true;
}

double numberOr(const QJsonObject& state, const char* key, double fallback)
{
    double v = fallback;
    finiteNumber(state, key, v);
    return v;
}

bool boolOr(const QJsonObject& state, const char* key, bool fallback)
{
    const QJsonValue v = state.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : fallback;
}

double calloutFactor(double v, double minimum, double maximum, double fallback)
{
    return std::isfinite(v) && v > 0.0 ? spinValue(v, minimum, maximum, 2) : fallback;
}

bool isLeaderStyle(const QString& id)
{
    const QString t = id.trimmed().toLower();
    return t == QLatin1String("linea") || t == QLatin1String("leader") || t == QLatin1String("mleader")
           || t == QLatin1String("directriz");
}

} // namespace

bool anySheetShowsAngleLabels(const QList<LayoutEntry>& sheets)
{
    return std::any_of(sheets.begin(), sheets.end(), [](const LayoutEntry& sheet) {
        const QJsonValue v = sheet.data.value(QStringLiteral("global_styles"))
                                 .toObject()
                                 .value(QStringLiteral("show_angle_labels"));
        return v.isBool() && v.toBool();
    });
}

void writeLotAnnotationKeys(const LotAnnotationStyleState& style, QJsonObject& state)
{
    for (const BoolKey& k : kPlainBools) {
        state.insert(QLatin1String(k.key), style.*k.field);
    }
    for (const NumberKey& k : kPlainNumbers) {
        state.insert(QLatin1String(k.key), style.*k.field);
    }
    for (const StringKey& k : kPlainStrings) {
        state.insert(QLatin1String(k.key), style.*k.field);
    }
    state.insert(QStringLiteral("vertex_circle_fill"), style.vertexCircleFill.toJson());
    state.insert(QStringLiteral("show_angle_labels"), style.showAngleLabels);
    state.insert(QStringLiteral("angle_leader"), style.angleLeader);
    state.insert(QStringLiteral("angle_text_height"), style.angleTextHeight);
    state.insert(QStringLiteral("angle_arc_radius"), style.angleArcRadius);
    state.insert(QStringLiteral("angle_arrow_size"), style.angleArrowSize);
    state.insert(QStringLiteral("angle_leader_length"), style.angleLeaderLength);
    state.insert(QStringLiteral("name_text_height"), style.nameTextHeight);
    state.insert(QStringLiteral("lot_label_size"), style.lotLabelSize);
    state.insert(QStringLiteral("central_labels_outside"), style.centralLabelsOutside);
    state.insert(QStringLiteral("central_callout_style"),
                 style.calloutFrame ? QStringLiteral("frame") : QStringLiteral("leader"));
    state.insert(QStringLiteral("central_callout_gap_factor"), style.calloutGapFactor);
    state.insert(QStringLiteral("central_callout_arrow_factor"), style.calloutArrowFactor);
    state.insert(QStringLiteral("centroid_shape"), style.centroidShape);
    state.insert(QStringLiteral("forma_punto_csv_var"), style.surveyPointShape);
    state.insert(QStringLiteral("csv_point_color"),
                 style.surveyPointBaseColor.isValid() ? style.surveyPointBaseColor.name() : QString());
    state.insert(QStringLiteral("segment_labels_outside"), style.segmentLabelsOutside);
    state.remove(QStringLiteral("invert_distances"));
}

void applyLotAnnotationKeys(const QJsonObject& state, bool anySheetShowsAngleLabels,
                            LotAnnotationStyleState& style)
{
    for (const BoolKey& k : kPlainBools) {
        style.*k.field = boolOr(state, k.key, style.*k.field);
    }
    for (const NumberKey& k : kPlainNumbers) {
        double v = 0.0;
        if (finiteNumber(state, k.key, v)) {
            style.*k.field = spinValue(v, k.minimum, k.maximum, k.decimals);
        }
    }
    for (const StringKey& k : kPlainStrings) {
        const QJsonValue v = state.value(QLatin1String(k.key));
        if (v.isString()) {
            style.*k.field = v.toString();
        }
    }
    // The plain sizes above include the segment height, which the angle height falls back on.
    style.vertexCircleFill = VertexCircleFill::fromJson(state.value(QStringLiteral("vertex_circle_fill")).toObject());
    style.showAngleLabels = boolOr(state, "show_angle_labels", anySheetShowsAngleLabels);
    style.angleLeader = boolOr(state, "angle_leader", false);
    style.angleTextHeight = spinValue(numberOr(state, "angle_text_height", 0.6 * style.segmentTextHeight),
                                      0.1, 10000, 2);
    style.angleArcRadius = spinValue(std::max(0.0, numberOr(state, "angle_arc_radius", 0.0)), 0, 10000, 2);
    style.angleArrowSize = spinValue(std::max(0.0, numberOr(state, "angle_arrow_size", 0.0)), 0, 10000, 2);
    style.angleLeaderLength =
        spinValue(std::max(0.0, numberOr(state, "angle_leader_length", 0.0)), 0, 10000, 2);
    // The name height is the fallback of the general label size, and is set after the owner's.
    const double nameHeight = numberOr(state, "name_text_height", style.nameTextHeight);
    style.lotLabelSize = spinValue(numberOr(state, "lot_label_size", nameHeight), 0.1, 10000, 2);
    style.nameTextHeight = spinValue(nameHeight, 0.1, 10000, 2);
    style.centralLabelsOutside = boolOr(state, "central_labels_outside", false);
    style.calloutFrame = !isLeaderStyle(state.value(QStringLiteral("central_callout_style")).toString());
    double factor = 0.0;
    if (finiteNumber(state, "central_callout_gap_factor", factor)) {
        style.calloutGapFactor = calloutFactor(factor, 0.2, 50, 3.0);
    }
    if (finiteNumber(state, "central_callout_arrow_factor", factor)) {
        style.calloutArrowFactor = calloutFactor(factor, 0.05, 10, 0.7);
    }
    const QString centroid = state.value(QStringLiteral("centroid_shape")).toString().trimmed().toLower();
    if (centroid == QLatin1String("circulo") || centroid == QLatin1String("x") || centroid == QLatin1String("plus")) {
        style.centroidShape = centroid;
    }
    const QString shape = state.value(QStringLiteral("forma_punto_csv_var")).toString().trimmed().toLower();
    if (surveyPointShapeIds().contains(shape)) {
        style.surveyPointShape = shape;
    }
    QColor base = QColor::fromString(state.value(QStringLiteral("csv_point_color")).toString());
    if (base.isValid()) {
        base.setAlpha(255);
    }
    style.surveyPointBaseColor = base;
    style.segmentLabelsOutside =
        boolOr(state, "segment_labels_outside", boolOr(state, "invert_distances", false));
}

} // namespace Corva
