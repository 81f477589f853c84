#pragma once

// The tools of the model canvas and what entering each one means: its cursor, whether the
// canvas takes the keyboard focus, whether it is remembered as the last repeatable command,
// whether entering it empties the entity selection, and its entry prompt. The canvas knows the
// enumeration as DrawingCanvas::ToolMode; the switching plan is a plain function so that the
// rules are testable without a widget.

#include <Qt>
#include <QString>

namespace Corva {

enum class CanvasToolMode : int {
    Select = 0,
    Pan = 1,
    InsertVertex = 2,
    MoveVertex = 3,
    DeleteVertex = 4,
    TinDeleteEdge = 5,
    TinAddEdge = 6,
    BaseLine = 7,
    BasePolygon = 8,
    BasePolyline = 9,
    CircleRadius = 10,
    CircleDiameter = 11,
    Square = 12,
    Rectangle = 13,
    CadText = 14,
    Point = 15,
    Arc3Points = 16,
    Spline = 17,
    Ellipse = 18,
    Offset = 19,
    ManualCut = 20,
    NormalizeStartTrace = 21,
    NumberingTrace = 22,
    AssignmentTrace = 23,
    TempPoint = 24,
    Hatch = 25,
    Boundary = 26,
    SupportPointCallout = 27,
    Measure = 28,
    Dimension = 29,
    RoadCrossSection = 30,
    Move = 31,
    Copy = 32,
    Rotate = 33,
    Scale = 34,
    Align = 35,
    Trim = 36,
    Extend = 37,
    RasterPlacement = 38,
    RasterAlignment = 39,
    ContourLabelGuide = 40,
    Leader = 41,
    BreakAtPoint = 42,
    CircleCenterDiameter = 43,
    Circle3Points = 44,
    CircleTtr = 45,
    CircleTtt = 46,
    SquareCenterRadius = 47,
    MatchProperties = 48,
    Fillet = 49,
    Chamfer = 50,
    RasterIdentify = 51,
};

constexpr int kCanvasToolModeCount = 52;

constexpr int toInt(CanvasToolMode mode)
{
    return static_cast<int>(mode);
}

struct CanvasToolTraits
{
    Qt::CursorShape cursor = Qt::CrossCursor;
    bool takesFocus = false;
    bool repeatable = false;
    // MatchProperties clears only when it takes a selection as its source; see the switch plan.
    bool clearsSelection = false;
    // The relative-ortho reference line survives a switch to this tool.
    bool keepsOrthoReference = false;
};

CanvasToolTraits canvasToolTraits(CanvasToolMode mode);
bool isValidCanvasToolMode(int value);

// Circle construction method of a circle tool: 0 "Centro, radio", 1 "Centro, diámetro",
// 2 "2 puntos", 3 "3 puntos", 4 "Tangente, tangente, radio", 5 "Tangente, tangente, tangente";
// −1 for every other tool.
int circleMethodForTool(CanvasToolMode mode);
// The method's display name (untranslated source text); empty for an unknown method.
QString circleMethodName(int method);

// What a switch from `from` to `to` must do; the canvas carries out the steps in this order.
struct CanvasToolSwitchPlan
{
    bool deselectManualReference = false; // a different tool that cannot act on a reference
    bool sameTool = false;                // only cursor, focus and an overlay repaint
    bool storeAsRepeatable = false;
    bool clearCopySource = false;
    bool keepOrthoReference = false;
    bool clearSelection = false;          // when anything is selected
    bool moveCanceledSignal = false;      // a move/copy preview was abandoned
    bool matchPropertiesFinished = false;
};

// `selectionPresent`: anything selected; `movePreviewActive`: a move-entities preview runs.
CanvasToolSwitchPlan planCanvasToolSwitch(CanvasToolMode from, CanvasToolMode to,
                                          bool selectionPresent, bool movePreviewActive);

} // namespace Corva
