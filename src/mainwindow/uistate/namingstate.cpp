#include "mainwindow/uistate/namingstate.h"

#include <QJsonValue>

#include <cmath>

namespace Corva {

namespace {

void readString(const QJsonObject& state, const char* key, QString& field)
{
    const QJsonValue v = state.value(QLatin1String(key));
    if (v.isString()) {
        field = v.toString();
    }
}

void readBool(const QJsonObject& state, const char* key, bool& field)
{
    const QJsonValue v = state.value(QLatin1String(key));
    if (v.isBool()) {
        field = v.toBool();
    }
}

void readNumber(const QJsonObject& state, const char* key, double& field)
{
    const QJsonValue v = state.value(QLatin1String(key));
    if (v.isDouble() && std::isfinite(v.toDouble())) {
        field = v.toDouble();
    }
}

bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-9;
}

} // namespace

QString boundaryDisplayModeName(BoundaryDisplayMode mode)
{
    return mode == BoundaryDisplayMode::Frente ? QStringLiteral("Frente") : QStringLiteral("Cardinal");
}

BoundaryDisplayMode boundaryDisplayModeFromString(const QString& text)
{
    return text.compare(QLatin1String("Frente"), Qt::CaseInsensitive) == 0 ? BoundaryDisplayMode::Frente
                                                                            : BoundaryDisplayMode::Cardinal;
}

ColindantesTextCaseMode colindantesTextCaseModeFromString(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("upper")) {
        return ColindantesTextCaseMode::Upper;
    }
    if (t == QLatin1String("lower")) {
        return ColindantesTextCaseMode::Lower;
    }
    if (t == QLatin1String("title")) {
        return ColindantesTextCaseMode::Title;
    }
    return ColindantesTextCaseMode::AsWritten;
}

QString colindantesTextCaseModeName(ColindantesTextCaseMode mode)
{
    switch (mode) {
    case ColindantesTextCaseMode::Upper:
        return QStringLiteral("upper");
    case ColindantesTextCaseMode::Lower:
        return QStringLiteral("lower");
    case ColindantesTextCaseMode::Title:
        return QStringLiteral("title");
    default:
        return QStringLiteral("as_is");
    }
}

void GeneralNamingState::setVertexPrefix(const QString& prefix)
{
    vertexPrefix = prefix.trimmed().left(1);
}

void GeneralNamingState::setColindantesLotPrefix(const QString& prefix)
{
    colindantesLotPrefix = prefix.simplified();
}

void GeneralNamingState::setColindantesLotSuffix(const QString& suffix)
{
    colindantesLotSuffix = suffix.simplified();
}

GeneralNamingState defaultGeneralNaming(const QString& configuredBoundaryMode)
{
    GeneralNamingState general;
    general.boundaryMode = boundaryDisplayModeFromString(configuredBoundaryMode);
    return general;
}

void writeGeneralNamingKeys(const GeneralNamingState& general, QJsonObject& state)
{
    state.insert(QStringLiteral("vertex_label_prefix"), general.vertexPrefix.trimmed());
    state.insert(QStringLiteral("alpha_vertex_naming"), general.alphaVertexNaming);
    state.insert(QStringLiteral("boundary_display_mode"), boundaryDisplayModeName(general.boundaryMode));
    state.insert(QStringLiteral("colindantes_lot_prefix"), general.colindantesLotPrefix);
    state.insert(QStringLiteral("colindantes_lot_suffix"), general.colindantesLotSuffix);
    state.insert(QStringLiteral("colindantes_case_mode"), colindantesTextCaseModeName(general.caseMode));
}

void applyGeneralNamingKeys(const QJsonObject& state, GeneralNamingState& general)
{
    QString prefix = general.vertexPrefix;
    readString(state, "vertex_label_prefix", prefix);
    general.setVertexPrefix(prefix);
    readBool(state, "alpha_vertex_naming", general.alphaVertexNaming);
    const QJsonValue mode = state.value(QLatin1String("boundary_display_mode"));
    if (mode.isString()) {
        general.boundaryMode = boundaryDisplayModeFromString(mode.toString());
    }
    general.setColindantesLotPrefix(state.value(QLatin1String("colindantes_lot_prefix")).toString());
    general.setColindantesLotSuffix(state.value(QLatin1String("colindantes_lot_suffix")).toString());
    general.caseMode =
        colindantesTextCaseModeFromString(state.value(QLatin1String("colindantes_case_mode")).toString());
}

bool syncBoundaryNamingModeToConfig(BoundaryDisplayMode mode, QString& configuredMode)
{
    const QString name = boundaryDisplayModeName(mode);
    if (configuredMode == name) {
        return false;
    }
    configuredMode = name;
    return true;
}

void PolylineAnnotationState::setVertexCircleFill(const VertexCircleFill& fill)
{
    vertexCircleFill.solid = fill.solid;
    vertexCircleFill.color = fill.solid && fill.color.isValid() ? QColor(Qt::white) : QColor();
}

bool PolylineAnnotationState::sizesAreAutomatic() const
{
    return near(vertexTextHeight, 5.0) && near(distanceTextHeight, 5.0) && near(vertexOffset, 10.0)
           && near(distanceOffset, 8.0) && near(vertexRadius, 1.5);
}

void writePolylineKeys(const PolylineAnnotationState& polyline, bool alphaVertexNaming,
                       bool labelSizesAuto, QJsonObject& state)
{
    state.insert(QStringLiteral("polyline_prefix"), polyline.prefix);
    state.insert(QStringLiteral("polyline_side"), polyline.side);
    state.insert(QStringLiteral("polyline_show_vertices"), polyline.showVertices);
    state.insert(QStringLiteral("polyline_show_distances"), polyline.showDistances);
    state.insert(QStringLiteral("polyline_show_name"), polyline.showName);
    state.insert(QStringLiteral("polyline_start_vertex"), polyline.startVertex);
    state.insert(QStringLiteral("polyline_vertex_text_height"), polyline.vertexTextHeight);
    state.insert(QStringLiteral("polyline_distance_text_height"), polyline.distanceTextHeight);
    state.insert(QStringLiteral("polyline_vertex_offset"), polyline.vertexOffset);
    state.insert(QStringLiteral("polyline_distance_offset"), polyline.distanceOffset);
    state.insert(QStringLiteral("polyline_vertex_radius"), polyline.vertexRadius);
    state.insert(QStringLiteral("polyline_vertex_circle_fill"), polyline.vertexCircleFill.toJson());
    state.insert(QStringLiteral("polyline_alpha_vertex_naming"), alphaVertexNaming);
    state.insert(QStringLiteral("polyline_label_sizes_auto"), labelSizesAuto);
}

void applyPolylineKeys(const QJsonObject& state, PolylineAnnotationState& polyline, bool& labelSizesAuto)
{
    QString prefix = polyline.prefix;
    readString(state, "polyline_prefix", prefix);
    polyline.prefix = prefix.trimmed();
    const QString side = state.value(QLatin1String("polyline_side")).toString().trimmed().toUpper();
    if (side == QLatin1String("A") || side == QLatin1String("B")) {
        polyline.side = side;
    }
    readBool(state, "polyline_show_vertices", polyline.showVertices);
    readBool(state, "polyline_show_distances", polyline.showDistances);
    readBool(state, "polyline_show_name", polyline.showName);
    const QJsonValue start = state.value(QLatin1String("polyline_start_vertex"));
    if (start.isDouble()) {
        const double d = start.toDouble();
        if (std::isfinite(d) && d == std::floor(d)) {
            polyline.startVertex = d < 1.0 ? 1 : static_cast<int>(std::min(d, 9999.0));
        }
    }
    readNumber(state, "polyline_vertex_text_height", polyline.vertexTextHeight);
    readNumber(state, "polyline_distance_text_height", polyline.distanceTextHeight);
    readNumber(state, "polyline_vertex_offset", polyline.vertexOffset);
    readNumber(state, "polyline_distance_offset", polyline.distanceOffset);
    readNumber(state, "polyline_vertex_radius", polyline.vertexRadius);
    const QJsonValue fill = state.value(QLatin1String("polyline_vertex_circle_fill"));
    if (fill.isObject()) {
        polyline.setVertexCircleFill(VertexCircleFill::fromJson(fill.toObject()));
    }
    const QJsonValue autoSizes = state.value(QLatin1String("polyline_label_sizes_auto"));
    labelSizesAuto = autoSizes.isBool() ? autoSizes.toBool() : polyline.sizesAreAutomatic();
}

} // namespace Corva
