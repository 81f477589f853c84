#include "canvas/input/canvastoolmode.h"

#include <array>

namespace Corva {

namespace {

using M = CanvasToolMode;

struct Row
{
    Qt::CursorShape cursor;
    bool focus;
    bool repeatable;
    bool clears;
};

constexpr Qt::CursorShape C = Qt::CrossCursor;

// Indexed by the tool's value.
constexpr std::array<Row, kCanvasToolModeCount> kRows{{
    {Qt::ArrowCursor, false, false, false},     // Select
    {Qt::OpenHandCursor, false, false, false},  // Pan
    {C, false, true, false},                    // InsertVertex
    {Qt::SizeAllCursor, false, true, false},    // MoveVertex
    {Qt::ForbiddenCursor, false, true, false},  // DeleteVertex
    {C, false, false, false},                   // TinDeleteEdge
    {C, false, false, false},                   // TinAddEdge
    {C, true, true, true},                      // BaseLine
    {C, true, true, true},                      // BasePolygon
    {C, true, true, true},                      // BasePolyline
    {C, true, true, true},                      // CircleRadius
    {C, true, true, true},                      // CircleDiameter
    {C, true, true, true},                      // Square
    {C, true, true, true},                      // Rectangle
    {C, true, true, true},                      // CadText
    {C, true, true, true},                      // Point
    {C, true, true, true},                      // Arc3Points
    {C, true, true, true},                      // Spline
    {C, true, true, true},                      // Ellipse
    {C, false, true, false},                    // Offset
    {C, false, false, false},                   // ManualCut
    {C, false, false, false},                   // NormalizeStartTrace
    {C, false, false, false},                   // NumberingTrace
    {C, false, false, false},                   // AssignmentTrace
    {C, false, false, false},                   // TempPoint
    {C, true, true, true},                      // Hatch
    {C, true, false, false},                    // Boundary
    {C, true, true, true},                      // SupportPointCallout
    {C, true, true, false},                     // Measure
    {C, true, true, true},                      // Dimension
    {C, true, true, true},                      // RoadCrossSection
    {Qt::SizeAllCursor, true, true, false},     // Move
    {Qt::SizeAllCursor, true, true, false},     // Copy
    {C, true, true, false},                     // Rotate
    {C, true, true, false},                     // Scale
    {C, true, true, false},                     // Align
    {C, true, true, false},                     // Trim
    {C, true, true, false},                     // Extend
    {C, true, false, false},                    // RasterPlacement
    {C, true, false, false},                    // RasterAlignment
    {C, true, false, false},                    // ContourLabelGuide
    {C, true, true, true},                      // Leader
    {C, true, true, false},                     // BreakAtPoint
    {C, true, true, true},                      // CircleCenterDiameter
    {C, true, true, true},                      // Circle3Points
    {C, true, true, true},                      // CircleTtr
    {C, true, true, true},                      // CircleTtt
    {C, true, true, true},                      // SquareCenterRadius
    {C, true, true, false},                     // MatchProperties (cursor set by its own routine)
    {C, true, true, false},                     // Fillet
    {C, true, true, false},                     // Chamfer
    {Qt::ArrowCursor, false, false, false},     // RasterIdentify
}};

} // namespace

bool isValidCanvasToolMode(int value)
{
    return value >= 0 && value < kCanvasToolModeCount;
}

CanvasToolTraits canvasToolTraits(CanvasToolMode mode)
{
    const int v = int(mode);
    if (!isValidCanvasToolMode(v))
        return {Qt::ArrowCursor, false, false, false, false};
    const Row& r = kRows[size_t(v)];
    CanvasToolTraits t;
    t.cursor = r.cursor;
    t.takesFocus = r.focus;
    t.repeatable = r.repeatable;
    t.clearsSelection = r.clears;
    t.keepsOrthoReference = mode == M::Select || mode == M::Pan || mode == M::BaseLine;
    return t;
}

int circleMethodForTool(CanvasToolMode mode)
{
    switch (mode) {
    case M::CircleRadius: return 0;
    case M::CircleCenterDiameter: return 1;
    case M::CircleDiameter: return 2;
    case M::Circle3Points: return 3;
    case M::CircleTtr: return 4;
    case M::CircleTtt: return 5;
    default: return -1;
    }
}

QString circleMethodName(int method)
{
    switch (method) {
    case 0: return QStringLiteral("Centro, radio");
    case 1: return QStringLiteral("Centro, diámetro");
    case 2: return QStringLiteral("2 puntos");
    case 3: return QStringLiteral("3 puntos");
    case 4: return QStringLiteral("Tangente, tangente, radio");
    case 5: return QStringLiteral("Tangente, tangente, tangente");
    default: return {};
    }
}

CanvasToolSwitchPlan planCanvasToolSwitch(CanvasToolMode from, CanvasToolMode to,
                                          bool selectionPresent, bool movePreviewActive)
{
    CanvasToolSwitchPlan plan;
    plan.deselectManualReference = to != from && to != M::Select && to != M::Move && to != M::Rotate
                                   && to != M::Scale && to != M::Align;
    if (to == from) {
        plan.sameTool = true;
        return plan;
    }
    const CanvasToolTraits traits = canvasToolTraits(to);
    plan.storeAsRepeatable = traits.repeatable;
    plan.clearCopySource = to == M::Copy || from == M::Copy;
    plan.keepOrthoReference = traits.keepsOrthoReference;
    plan.clearSelection = selectionPresent && (traits.clearsSelection || to == M::MatchProperties);
    const bool fromMove = from == M::Move || from == M::Copy;
    const bool toMove = to == M::Move || to == M::Copy;
    plan.moveCanceledSignal = fromMove && !toMove && movePreviewActive;
    plan.matchPropertiesFinished = from == M::MatchProperties;
    return plan;
}

} // namespace Corva
