#include "canvas/input/presschain.h"

#include <array>

namespace Corva {

namespace {

using M = CanvasToolMode;
using A = PressAction;
using Ctx = PressContext;

bool left(const Ctx& c) { return c.button == Qt::LeftButton; }
bool right(const Ctx& c) { return c.button == Qt::RightButton; }
bool middle(const Ctx& c) { return c.button == Qt::MiddleButton; }

bool acceptEnd(Ctx& c)
{
    c.act(A::Accept);
    return true;
}

// 1. Raster identify: right opens the widget's own context menu, left identifies.
bool rasterIdentify(Ctx& c)
{
    if (c.state.tool != M::RasterIdentify || middle(c))
        return false;
    if (right(c)) {
        c.act(A::WidgetContextMenu);
        return acceptEnd(c);
    }
    if (!left(c))
        return false;
    c.act(A::RasterIdentify);
    c.act(A::Repaint);
    return acceptEnd(c);
}

// 2. Handles of a selected placed image; a miss deselects it.
bool imageHandles(Ctx& c)
{
    const PressState& s = c.state;
    if (s.tool != M::Select || !left(c) || c.modifiers != Qt::NoModifier || !s.manualReferenceSelected
        || s.areaPickRunning)
        return false;
    if (s.imageHandleClaims)
        return acceptEnd(c);
    c.act(A::DeselectManualReference);
    return false;
}

// 3. A survey label drag left flagged by an earlier press is abandoned.
bool staleSurveyLabelDrag(Ctx& c)
{
    if (c.state.surveyLabelDragRunning) {
        c.act(A::CancelSurveyLabelDrag);
        c.act(A::Repaint);
        c.state.surveyLabelDragRunning = false;
    }
    return false;
}

// 4. Survey label drag start.
bool surveyLabelDrag(Ctx& c)
{
    if (!c.state.annotationHitsRecording || !left(c) || c.state.surveyLabelHit < 0)
        return false;
    c.act(A::StartSurveyLabelDrag, c.state.surveyLabelHit);
    c.act(A::Repaint);
    return acceptEnd(c);
}

// 5. Sticky polyline-vertex move: swallows presses (the release commits); right cancels.
bool stickyVertexMove(Ctx& c)
{
    if (!c.state.stickyVertexMove)
        return false;
    if (right(c) && c.state.polylineGripDrag)
        c.act(A::CancelPolylineGripDrag);
    return acceptEnd(c);
}

// 6. Polyline label drags: a running one is cancelled, a left press on a label starts one.
bool polylineLabelDrag(Ctx& c)
{
    if (c.state.polylineLabelDragRunning)
        c.act(A::CancelPolylineLabelDrag);
    if (!c.state.annotationHitsRecording || !left(c) || c.state.polylineLabelHit < 0)
        return false;
    c.act(A::StartPolylineLabelDrag, c.state.polylineLabelHit);
    c.act(A::Repaint);
    return acceptEnd(c);
}

// 7. Urban-layout road bend: left commits, anything else cancels.
bool roadBend(Ctx& c)
{
    if (!c.state.roadBendRunning)
        return false;
    c.act(A::FinishRoadBend, -1, -1, left(c));
    return acceptEnd(c);
}

// 8. Pending block pick request of the urban-layout commands.
bool blockPick(Ctx& c)
{
    if (c.state.blockPickRequest < 0)
        return false;
    c.act(A::ClearBlockPickRequest);
    if (left(c))
        c.act(A::BlockPicked, c.state.blockPickRequest, c.state.blockUnderPress);
    return acceptEnd(c);
}

// 9. Block rotation: any button ends it; left keeps the angle.
bool blockRotation(Ctx& c)
{
    if (!c.state.blockRotationRunning)
        return false;
    c.act(A::FinishBlockRotation, -1, -1, left(c));
    return acceptEnd(c);
}

// 10. Left press bookkeeping (never claims).
bool pressBookkeeping(Ctx& c)
{
    if (left(c))
        c.act(A::StorePressPosition);
    return false;
}

// 11. Typed numeric input: an invalid value stops the press; the editor may take it.
bool typedInput(Ctx& c)
{
    if (!left(c))
        return false;
    const PressState& s = c.state;
    if (s.cadNumericField >= 0 && !s.cadNumericValid)
        return acceptEnd(c);
    if ((isTypedInputTool(s.tool) || s.cadNumericField > 99) && s.numericEditorClaims) {
        c.act(A::NumericInputClaimed);
        c.act(A::Repaint);
        return acceptEnd(c);
    }
    return false;
}

// 12. Highlight cleared, and every press tells the command line to drop its half-typed word.
bool commandCancel(Ctx& c)
{
    if (left(c) && c.state.peruHighlightShown)
        c.act(A::ClearPeruHighlight);
    if (c.button != Qt::NoButton)
        c.act(A::CommandCancelKey);
    return false;
}

// 13. Fillet and chamfer take their own presses (not accepted here).
bool filletChamfer(Ctx& c)
{
    if (!c.state.filletClaims)
        return false;
    c.act(A::FilletClaimed);
    c.act(A::Repaint);
    return true;
}

bool pickTool(Ctx& c, M tool, A::Kind leftAction)
{
    if (c.state.tool != tool || middle(c))
        return false;
    c.act(A::FocusCanvas);
    if (left(c))
        c.act(leftAction);
    else if (right(c))
        c.act(A::SetTool, -1, int(M::Select));
    c.act(A::Repaint);
    return acceptEnd(c);
}

// 14. Match properties.
bool matchProperties(Ctx& c)
{
    return pickTool(c, M::MatchProperties, A::MatchPropertiesPress);
}

// 15. Break at point.
bool breakAtPoint(Ctx& c)
{
    return pickTool(c, M::BreakAtPoint, A::BreakAtPointPress);
}

// 16. Area picks: right cancels, left starts the drag.
bool areaPick(Ctx& c)
{
    const PressState& s = c.state;
    if (!s.terrainAreaPick && !s.aiAreaPick)
        return false;
    if (right(c))
        c.act(A::CancelAreaPick, s.terrainAreaPick ? 0 : 1);
    else if (left(c))
        c.act(A::StartAreaPick, s.terrainAreaPick ? 0 : 1);
    return acceptEnd(c);
}

bool finishPreview(Ctx& c, int which)
{
    if (right(c)) {
        c.act(A::FinishPreview, which, -1, false);
    } else if (left(c)) {
        c.act(A::UpdatePreview, which);
        c.act(A::FinishPreview, which, -1, true);
    }
    return acceptEnd(c);
}

// 17. Running vertex, segment and segment-to-arc previews.
bool editPreviews(Ctx& c)
{
    const PressState& s = c.state;
    if (s.vertexMovePreview)
        return finishPreview(c, 0);
    if (s.segmentMovePreview)
        return finishPreview(c, 1);
    if (s.segmentArcPreview)
        return finishPreview(c, 2);
    return false;
}

// 18. Running insert-vertex preview.
bool insertVertexPreview(Ctx& c)
{
    return c.state.insertVertexPreview && finishPreview(c, 3);
}

void rightPress(Ctx& c)
{
    const PressState& s = c.state;
    switch (s.tool) {
    case M::TinDeleteEdge:
    case M::TempPoint:
    case M::Boundary:
        c.act(A::CancelCurrentTool);
        return;
    case M::TinAddEdge:
        if (s.tinFirstVertex < 0) {
            c.act(A::CancelCurrentTool);
        } else {
            c.act(A::ForgetTinVertex);
            c.act(A::Repaint);
        }
        return;
    case M::Hatch:
        if (s.hatchBoundaryPoints < 3) {
            c.act(A::CancelCurrentTool);
        } else {
            c.act(A::HatchPolygon);
            c.act(A::Repaint);
        }
        return;
    case M::RasterPlacement:
        c.act(A::CancelCurrentTool);
        c.act(A::RasterMessage, -1, 2500, false, QStringLiteral("Inserción de imagen cancelada"));
        return;
    case M::RasterAlignment:
        if (s.rasterPendingSource) {
            c.act(A::DropRasterPendingPoint);
            c.act(A::RasterMessage, -1, 2500, false, QStringLiteral("Punto de imagen pendiente descartado"));
            c.act(A::Repaint);
        } else if (s.rasterAnchors > 1) {
            c.act(A::FinishRasterAlignment);
        } else {
            c.act(A::CancelCurrentTool);
            c.act(A::RasterMessage, -1, 2500, false, QStringLiteral("Alineación de imagen cancelada"));
        }
        return;
    case M::ContourLabelGuide:
        c.act(A::CancelContourLabelGuide);
        c.act(A::Accept);
        return;
    default:
        c.act(A::CanvasContextMenu);
        c.act(A::PassToWidget);
        return;
    }
}

// 19. Per-button routing.
bool routing(Ctx& c)
{
    const PressState& s = c.state;
    if (s.inlineEditorOpen && !s.pressInsideInlineEditor && c.button != Qt::NoButton)
        c.act(A::CommitInlineEditor);
    if (left(c)) {
        c.act(A::FocusCanvas);
        c.act(A::CancelHoverMenus);
        if (s.typedAngleCommitPending) {
            c.act(A::TypedAngleCommit);
            c.act(A::Repaint);
            return acceptEnd(c);
        }
        c.act(A::LeftToTool, leftPressRoute(s.tool));
    } else if (right(c)) {
        rightPress(c);
        return true;
    } else if (middle(c)) {
        c.act(A::StartPan);
    }
    c.act(A::PassToWidget);
    return true;
}

constexpr std::array<InputStage<Ctx>, 19> kStages{{
    {"rasterIdentify", rasterIdentify},
    {"imageHandles", imageHandles},
    {"staleSurveyLabelDrag", staleSurveyLabelDrag},
    {"surveyLabelDrag", surveyLabelDrag},
    {"stickyVertexMove", stickyVertexMove},
    {"polylineLabelDrag", polylineLabelDrag},
    {"roadBend", roadBend},
    {"blockPick", blockPick},
    {"blockRotation", blockRotation},
    {"pressBookkeeping", pressBookkeeping},
    {"typedInput", typedInput},
    {"commandCancel", commandCancel},
    {"filletChamfer", filletChamfer},
    {"matchProperties", matchProperties},
    {"breakAtPoint", breakAtPoint},
    {"areaPick", areaPick},
    {"editPreviews", editPreviews},
    {"insertVertexPreview", insertVertexPreview},
    {"routing", routing},
}};

} // namespace

std::span<const InputStage<PressContext>> pressChainStages()
{
    return kStages;
}

int runPressChain(PressContext& context)
{
    return runInputChain(pressChainStages(), context);
}

bool isTypedInputTool(CanvasToolMode tool)
{
    const int v = int(tool);
    return (v >= int(M::BaseLine) && v <= int(M::Ellipse)) || tool == M::Hatch || tool == M::RoadCrossSection
           || tool == M::Leader || (v >= int(M::CircleCenterDiameter) && v <= int(M::SquareCenterRadius));
}

int leftPressRoute(CanvasToolMode tool)
{
    switch (tool) {
    case M::BaseLine: case M::BasePolygon: case M::BasePolyline: case M::CircleRadius:
    case M::CircleDiameter: case M::Square: case M::Rectangle: case M::CadText: case M::Point:
    case M::Arc3Points: case M::Spline: case M::Ellipse: case M::TempPoint:
    case M::SupportPointCallout: case M::Measure: case M::Dimension: case M::RoadCrossSection:
    case M::ContourLabelGuide: case M::Leader: case M::CircleCenterDiameter: case M::Circle3Points:
    case M::CircleTtr: case M::CircleTtt: case M::SquareCenterRadius:
        return 0;
    case M::InsertVertex: case M::MoveVertex: case M::DeleteVertex: case M::TinDeleteEdge:
    case M::TinAddEdge: case M::Offset: case M::ManualCut: case M::NormalizeStartTrace:
    case M::NumberingTrace: case M::AssignmentTrace: case M::Hatch: case M::Boundary:
    case M::Move: case M::Copy: case M::Rotate: case M::Scale: case M::Align: case M::Trim:
    case M::Extend:
        return 1;
    case M::RasterPlacement: case M::RasterAlignment:
        return 2;
    default:
        return 3;
    }
}

} // namespace Corva
