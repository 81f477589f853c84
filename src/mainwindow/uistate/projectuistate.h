#pragma once

#include "mainwindow/uistate/canvasstylestate.h"
#include "mainwindow/uistate/lotannotationstate.h"
#include "mainwindow/uistate/namingstate.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace Corva {

// The window members that the project UI state mirrors (the panels add their own keys when
// they exist).
struct WindowUiStateMembers
{
    bool dxfTextsVisible = true;
    bool lineweightDisplayEnabled = true;
    QStringList layersTabGroupOrder;
    QStringList recentLayers;
    QJsonObject mainCanvasSession;
    // The style the next CAD text receives.
    TextData defaultCadTextStyle;
    // Engaged while a model canvas exists; its keys are neither written nor applied otherwise.
    std::optional<CanvasStyleState> canvasStyle;
    // The general and polyline panels' naming and annotation settings, engaged while the
    // window keeps them.
    std::optional<GeneralNamingState> generalNaming;
    std::optional<PolylineAnnotationState> polylineAnnotation;
    bool polylineLabelSizesAuto = true;
    // The style panel's lot annotation and survey point settings, engaged while kept.
    std::optional<LotAnnotationStyleState> lotAnnotation;
    // Set from the project's sheets before applying: the fallback of the angle label switch.
    bool sheetsShowAngleLabels = false;
};

// Builds the project UI state from the stored one: every key the window produces is written
// afresh, and every other key is carried over, so that keys other components keep there
// (entity filters, road-section marker defaults) and keys of panels that are not shown
// survive the next save. The two legacy centroid keys are dropped.
QJsonObject buildProjectUiState(const QJsonObject& stored, const WindowUiStateMembers& members);

// Applies the keys the window owns to its members and to the in-memory number formats; values
// of the wrong JSON type keep the current value or the fixed default. An empty state (a project
// that never stored one) puts the naming settings to their project defaults. Returns true when
// the application's default boundary naming mode changed, so the caller saves the local
// configuration.
bool applyProjectUiState(const QJsonObject& state, WindowUiStateMembers& members);

} // namespace Corva
