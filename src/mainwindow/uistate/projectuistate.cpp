#include "mainwindow/uistate/projectuistate.h"

#include "app/appconfig.h"

#include <QJsonArray>

namespace Corva {

namespace {

QJsonArray stringArray(const QStringList& list)
{
    QJsonArray array;
    for (const QString& s : list) {
        array.append(s);
    }
    return array;
}

QStringList trimmedStrings(const QJsonValue& value)
{
    QStringList result;
    for (const QJsonValue& element : value.toArray()) {
        const QString s = element.toString().trimmed();
        if (!s.isEmpty()) {
            result.append(s);
        }
    }
    return result;
}

bool boolOr(const QJsonObject& state, const QString& key, bool fallback)
{
    const QJsonValue v = state.value(key);
    return v.isBool() ? v.toBool() : fallback;
}

} // namespace

QJsonObject buildProjectUiState(const QJsonObject& stored, const WindowUiStateMembers& members)
{
    QJsonObject state = stored;
    state.remove(QStringLiteral("centroid_text_rotate_with_central"));
    state.remove(QStringLiteral("centroid_text_rotation_deg"));

    const AppConfig* config = AppConfig::instance();
    state.insert(QStringLiteral("format_config"),
                 AppConfig::formatConfigToJson(config->formatConfig()));
    QJsonObject subtypes;
    subtypes.insert(QStringLiteral("enabled"), config->layerSubtypesEnabled);
    subtypes.insert(QStringLiteral("values"), stringArray(config->layerSubtypeValues));
    state.insert(QStringLiteral("layer_subtypes"), subtypes);
    state.insert(QStringLiteral("mostrar_textos_dxf_var"), members.dxfTextsVisible);
    state.insert(QStringLiteral("main_canvas_lineweight_display"),
                 members.lineweightDisplayEnabled);
    state.insert(QStringLiteral("default_cad_text_style"),
                 defaultCadTextStyleToJson(members.defaultCadTextStyle));
    if (members.lotAnnotation) {
        writeLotAnnotationKeys(*members.lotAnnotation, state);
    }
    if (members.generalNaming) {
        writeGeneralNamingKeys(*members.generalNaming, state);
    }
    if (members.polylineAnnotation) {
        writePolylineKeys(*members.polylineAnnotation,
                          members.generalNaming && members.generalNaming->alphaVertexNaming,
                          members.polylineLabelSizesAuto, state);
    }
    if (members.canvasStyle) {
        writeCanvasStyleKeys(*members.canvasStyle, state);
    }
    if (members.layersTabGroupOrder.isEmpty()) {
        state.remove(QStringLiteral("layers_tab_group_order"));
    } else {
        state.insert(QStringLiteral("layers_tab_group_order"),
                     stringArray(members.layersTabGroupOrder));
    }
    if (members.mainCanvasSession.isEmpty()) {
        state.remove(QStringLiteral("main_canvas_session"));
    } else {
        state.insert(QStringLiteral("main_canvas_session"), members.mainCanvasSession);
    }
    if (members.recentLayers.isEmpty()) {
        state.remove(QStringLiteral("capas_recientes"));
    } else {
        state.insert(QStringLiteral("capas_recientes"), stringArray(members.recentLayers));
    }
    return state;
}

bool applyProjectUiState(const QJsonObject& state, WindowUiStateMembers& members)
{
    AppConfig* config = AppConfig::instance();
    bool configChanged = false;
    if (state.isEmpty()) {
        if (members.generalNaming) {
            *members.generalNaming = defaultGeneralNaming(config->boundaryNamingMode);
        }
        if (members.polylineAnnotation) {
            *members.polylineAnnotation = PolylineAnnotationState{};
            members.polylineLabelSizesAuto = true;
        }
        if (members.lotAnnotation) {
            *members.lotAnnotation = LotAnnotationStyleState{};
        }
    } else {
        if (members.generalNaming) {
            applyGeneralNamingKeys(state, *members.generalNaming);
            configChanged = syncBoundaryNamingModeToConfig(members.generalNaming->boundaryMode,
                                                           config->boundaryNamingMode);
        }
        if (members.polylineAnnotation) {
            applyPolylineKeys(state, *members.polylineAnnotation, members.polylineLabelSizesAuto);
        }
        if (members.lotAnnotation) {
            applyLotAnnotationKeys(state, members.sheetsShowAngleLabels, *members.lotAnnotation);
        }
    }
    const QJsonValue formats = state.value(QStringLiteral("format_config"));
    if (formats.isObject()) {
        config->formats = AppConfig::formatConfigFromJson(formats.toObject(), config->formats);
    }
    applyDefaultCadTextStyleJson(state.value(QStringLiteral("default_cad_text_style")),
                                 members.defaultCadTextStyle);
    members.dxfTextsVisible = boolOr(state, QStringLiteral("mostrar_textos_dxf_var"), true);
    members.lineweightDisplayEnabled =
        boolOr(state, QStringLiteral("main_canvas_lineweight_display"), true);
    members.layersTabGroupOrder = trimmedStrings(state.value(QStringLiteral("layers_tab_group_order")));
    members.recentLayers = trimmedStrings(state.value(QStringLiteral("capas_recientes")));
    if (members.recentLayers.size() > 8) {
        members.recentLayers = members.recentLayers.mid(0, 8);
    }
    members.mainCanvasSession = state.value(QStringLiteral("main_canvas_session")).toObject();
    if (members.canvasStyle) {
        applyCanvasStyleKeys(state, *members.canvasStyle);
    }
    return configChanged;
}

} // namespace Corva
