#pragma once

#include "mainwindow/handlers/editsession.h"

#include <QString>

#include <functional>
#include <optional>

namespace Corva {

// The tool buttons of the geometry panel.
enum class GeometryPanelTool {
    InsertVertex,
    MoveVertex,
    DeleteVertex,
    Polygon,
    Line,
    Polyline,
    Rectangle,
    CircleByRadius,
    CircleByDiameter,
    Square,
    SquareCenterRadius,
    Arc,
    Spline,
    Ellipse,
    Text,
    Point,
    BreakAtPoint,
    Trim,
    Extend,
    Fillet,
    Chamfer,
};

// What a tool button starts: the canvas tool mode, the prompt (empty: none), whether the
// canvas takes the keyboard focus, and for trim and extend the activation status to show
// (nullopt: none; true: extend).
struct GeometryPanelToolStart
{
    int toolMode = 0;
    QString message;
    bool focusCanvas = false;
    std::optional<bool> trimExtendStatus;
};
GeometryPanelToolStart geometryPanelToolStart(GeometryPanelTool tool);
// Sets the tool and shows its prompt (5000 ms).
void startGeometryPanelTool(EditSession& session, GeometryPanelTool tool);

// The subdivision start: with a valid active lot of more than two vertices asks `chooseMethod`
// (the modal dialog: 0..3, or nullopt when cancelled) and calls `start` with the method.
void requestLotSubdivision(EditSession& session, const std::function<std::optional<int>()>& chooseMethod,
                           const std::function<void(int)>& start);
// Starts the start-normalisation trace when the project has lots.
void requestNormalizeStartTrace(EditSession& session);

// Display name of a text's font: its SHX font file when it uses one, else the trimmed family
// ("Arial" when empty).
QString cadTextDisplayFontName(const QJsonObject& properties, const QString& family);

struct CadTextPropertiesInput
{
    QString content;
    QString fontFamily;
    double x = 0.0;
    double y = 0.0;
    double height = 2.5;
    double width = 0.0;
    double rotation = 0.0;
    bool bold = false;
    bool italic = false;
    QString alignment;
    QString color;
    QString layer;
};
// Applies the panel's CAD text properties to the active text as one undo step; nothing when
// they change nothing. Returns whether the text changed.
bool applyCadTextProperties(EditSession& session, const CadTextPropertiesInput& input);

// Moves the active base point to (east, north), keeping its elevation and layer, or creates a
// new base point there when no base point is active. Non-finite coordinates are refused.
bool applyPointCoordinates(EditSession& session, double east, double north);

} // namespace Corva
