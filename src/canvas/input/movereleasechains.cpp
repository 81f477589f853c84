#include "canvas/input/movereleasechains.h"

#include <array>

namespace Corva {

namespace {

using M = CanvasToolMode;
using A = GestureAction;
using Ctx = GestureContext;

bool accept(Ctx& c)
{
    c.act(A::Accept);
    return true;
}

int runningPreview(const GestureState& s)
{
    return s.vertexPreview ? 0 : s.segmentPreview ? 1 : s.arcPreview ? 2 : s.insertPreview ? 3 : -1;
}

// --- Move stages ---

bool mvReferenceGrip(Ctx& c)
{
    if (!c.state.referenceGripHeld || !c.state.leftDown)
        return false;
    c.act(A::StoreReferenceGripPoint);
    c.act(A::Repaint);
    return accept(c);
}

bool mvCursorPosition(Ctx& c)
{
    c.act(A::CursorPosition);
    return false;
}

bool mvRasterIdentify(Ctx& c)
{
    if (c.state.tool != M::RasterIdentify || c.state.panning)
        return false;
    c.act(A::Snap, 1);
    c.act(A::Repaint);
    return accept(c);
}

bool mvLabelDrags(Ctx& c)
{
    if (!c.state.surveyLabelDrag && !c.state.polylineLabelDrag)
        return false;
    c.act(A::AdvanceLabelDrag);
    // A drag whose button is already up is abandoned there and the move goes on.
    return c.state.leftDown && accept(c);
}

bool mvTextAndBlockPick(Ctx& c)
{
    if (c.state.textCreateDrag)
        c.act(A::UpdateTextCreateDrag);
    if (c.state.blockPickPending)
        c.act(A::BlockPickReadout);
    return false;
}

bool mvBlockRotation(Ctx& c)
{
    if (!c.state.blockRotation)
        return false;
    c.act(A::RotateBlock);
    return accept(c);
}

bool mvMatchProperties(Ctx& c)
{
    if (c.state.tool != M::MatchProperties || c.state.middleDown || c.state.panning)
        return false;
    c.act(A::Snap, 0);
    c.act(c.state.matchPropertiesBox ? A::UpdateBox : A::MatchPropertiesHover);
    c.act(A::Repaint);
    return accept(c);
}

bool mvBreakAtPoint(Ctx& c)
{
    if (c.state.tool != M::BreakAtPoint || c.state.middleDown)
        return false;
    if (c.state.breakTargetSet)
        c.act(A::Snap, 1);
    else
        c.act(A::BreakAtPointHover);
    c.act(A::Repaint);
    return accept(c);
}

bool mvFillet(Ctx& c)
{
    if ((c.state.tool != M::Fillet && c.state.tool != M::Chamfer) || c.state.middleDown || c.state.panning)
        return false;
    c.act(A::FilletPreview);
    c.act(A::Repaint);
    return accept(c);
}

bool mvAreaPicks(Ctx& c)
{
    if (!c.state.terrainAreaPick && !c.state.aiAreaPick)
        return false;
    c.act(A::AreaPickUpdate, c.state.terrainAreaPick ? 0 : 1);
    c.act(A::Repaint);
    return accept(c);
}

bool mvPreviews(Ctx& c)
{
    const int which = runningPreview(c.state);
    if (which >= 0)
        c.act(A::UpdatePreview, which);
    else if (c.state.lotizacionDrag)
        c.act(A::LotizacionDrag);
    else
        return false;
    c.act(A::Repaint);
    return accept(c);
}

bool mvPanAndTools(Ctx& c)
{
    if (c.state.panning)
        c.act(A::Pan);
    const int v = int(c.state.tool);
    if (v >= int(M::InsertVertex) && v <= int(M::SquareCenterRadius) && c.state.tool != M::BreakAtPoint) {
        c.act(A::ToolStep);
        c.act(A::Repaint);
        return true;
    }
    return false;
}

bool mvGripsAndHover(Ctx& c)
{
    if (c.state.gripDrag) {
        c.act(A::GripDrag);
    } else {
        if (c.state.boxGesture)
            c.act(A::UpdateBox);
        c.act(A::Snap, 0);
        if (c.state.tool == M::Select && !c.state.panning && !c.state.boxGesture)
            c.act(A::Hover);
    }
    c.act(A::Repaint);
    return true;
}

bool mvLivePreviewGuard(Ctx& c)
{
    const GestureState& s = c.state;
    if (runningPreview(s) >= 0 || s.gripDrag || s.moveEntityPreview)
        c.act(A::LivePreviewChanged);
    return true;
}

constexpr std::array<InputStage<Ctx>, 14> kMoveStages{{
    {"referenceGrip", mvReferenceGrip},
    {"cursorPosition", mvCursorPosition},
    {"rasterIdentify", mvRasterIdentify},
    {"labelDrags", mvLabelDrags},
    {"textAndBlockPick", mvTextAndBlockPick},
    {"blockRotation", mvBlockRotation},
    {"matchProperties", mvMatchProperties},
    {"breakAtPoint", mvBreakAtPoint},
    {"filletChamfer", mvFillet},
    {"areaPicks", mvAreaPicks},
    {"previewsAndLotizacion", mvPreviews},
    {"panAndToolStep", mvPanAndTools},
    {"gripsAndHover", mvGripsAndHover},
    {"livePreviewGuard", mvLivePreviewGuard},
}};

// --- Release stages ---

bool rlReferenceGrip(Ctx& c)
{
    if (!c.state.referenceGripHeld || !c.state.leftDown)
        return false;
    c.act(A::ApplyReferenceGripTransform);
    c.act(A::Repaint);
    return accept(c);
}

bool rlLabelDrags(Ctx& c)
{
    if (!c.state.leftDown || (!c.state.surveyLabelDrag && !c.state.polylineLabelDrag))
        return false;
    c.act(A::FinishLabelDrag);
    return accept(c);
}

bool rlTextCreate(Ctx& c)
{
    if (!c.state.leftDown || !c.state.textCreateDrag)
        return false;
    c.act(A::FinishTextCreateDrag);
    return accept(c);
}

bool rlMatchPropertiesBox(Ctx& c)
{
    if (c.state.tool != M::MatchProperties || !c.state.matchPropertiesBox || !c.state.leftDown)
        return false;
    c.act(A::FinishMatchPropertiesBox);
    return accept(c);
}

bool rlAreaPicks(Ctx& c)
{
    if (!c.state.terrainAreaPick && !c.state.aiAreaPick)
        return false;
    if (c.state.leftDown)
        c.act(A::FinishAreaPick, c.state.terrainAreaPick ? 0 : 1);
    return accept(c);
}

bool rlInlineResize(Ctx& c)
{
    if (!c.state.inlineTextResize || !c.state.leftDown)
        return false;
    c.act(A::FinishInlineTextResize);
    return accept(c);
}

bool rlPanEnd(Ctx& c)
{
    if (c.state.panning) {
        c.act(A::EndPan);
        c.state.panning = false;
    }
    return false;
}

bool rlTrimFence(Ctx& c)
{
    if (!c.state.trimFence || !c.state.leftDown)
        return false;
    c.act(A::FinishTrimFence);
    return accept(c);
}

bool rlGripsAndPreviews(Ctx& c)
{
    if (!c.state.leftDown)
        return false;
    const int which = runningPreview(c.state);
    if (c.state.gripDrag) {
        c.act(A::FinishGripDrag, -1, c.state.gripPressMoved);
    } else if (which >= 0) {
        // A grip press released in place is a click: the preview keeps running.
        if (!c.state.gripPressMoved)
            return accept(c);
        c.act(A::FinishPreview, which, true);
    } else {
        return false;
    }
    c.act(A::Repaint);
    return accept(c);
}

bool rlLotizacion(Ctx& c)
{
    if (!c.state.lotizacionDrag || !c.state.leftDown)
        return false;
    c.act(A::FinishLotizacionDrag);
    return accept(c);
}

// The urban-layout drags (road bend, road axis, lot guide or block cut, block edge, block
// vertex, matrix vertex, matrix edge) each end in their own stage; the canvas keeps them as one
// state until the urban-layout session lives on it, so the first of these stages ends them all.
bool rlNoLotizacion(Ctx&)
{
    return false;
}

bool rlBox(Ctx& c)
{
    if (!c.state.boxGesture || !c.state.leftDown)
        return false;
    c.act(A::FinishBox);
    c.act(A::PassToWidget);
    return true;
}

bool rlFallThrough(Ctx& c)
{
    c.act(A::PassToWidget);
    return true;
}

constexpr std::array<InputStage<Ctx>, 18> kReleaseStages{{
    {"referenceGrip", rlReferenceGrip},
    {"labelDrags", rlLabelDrags},
    {"textCreateDrag", rlTextCreate},
    {"matchPropertiesBox", rlMatchPropertiesBox},
    {"areaPicks", rlAreaPicks},
    {"inlineTextResize", rlInlineResize},
    {"panEnd", rlPanEnd},
    {"trimFence", rlTrimFence},
    {"gripsAndPreviews", rlGripsAndPreviews},
    {"lotizacionRoadBend", rlLotizacion},
    {"lotizacionRoadDrags", rlNoLotizacion},
    {"lotizacionGuideOrCut", rlNoLotizacion},
    {"lotizacionBlockEdge", rlNoLotizacion},
    {"lotizacionBlockVertex", rlNoLotizacion},
    {"lotizacionMatrixVertex", rlNoLotizacion},
    {"lotizacionMatrixEdge", rlNoLotizacion},
    {"boxGesture", rlBox},
    {"fallThrough", rlFallThrough},
}};

} // namespace

std::span<const InputStage<GestureContext>> moveChainStages()
{
    return kMoveStages;
}

std::span<const InputStage<GestureContext>> releaseChainStages()
{
    return kReleaseStages;
}

int runMoveChain(GestureContext& context)
{
    const auto stages = moveChainStages();
    const int claimed = runInputChain(stages.first(stages.size() - 1), context);
    stages.back().run(context);
    return claimed < 0 ? int(stages.size()) - 1 : claimed;
}

int runReleaseChain(GestureContext& context)
{
    return runInputChain(releaseChainStages(), context);
}

} // namespace Corva
