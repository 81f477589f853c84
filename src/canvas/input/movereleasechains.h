#pragma once

// The mouse move chain (14 stages) and the mouse release chain (18 stages) of the model
// canvas, in the style of the press chain: each stage reads a snapshot of the gestures that
// are running and either claims the event or passes it on, listing what the canvas must do.
// The move chain's last stage is a guard that runs on every path: while any live edit preview
// runs, the panels are told that the previewed geometry changed.

#include "canvas/input/canvastoolmode.h"
#include "canvas/input/inputchain.h"

#include <QList>

#include <span>

namespace Corva {

struct GestureState
{
    CanvasToolMode tool = CanvasToolMode::Select;
    bool leftDown = false;
    bool middleDown = false;
    bool panning = false;
    bool referenceGripHeld = false;
    bool surveyLabelDrag = false;
    bool polylineLabelDrag = false;
    bool textCreateDrag = false;
    bool blockPickPending = false;
    bool blockRotation = false;
    bool matchPropertiesBox = false;
    bool breakTargetSet = false;
    bool filletActive = false;
    bool terrainAreaPick = false;
    bool aiAreaPick = false;
    bool inlineTextResize = false;
    bool trimFence = false;
    bool vertexPreview = false;
    bool segmentPreview = false;
    bool arcPreview = false;
    bool insertPreview = false;
    bool lotizacionDrag = false;       // any urban-layout drag
    bool gripDrag = false;             // a grip drag of the selection tool
    bool gripPressMoved = false;       // release more than 4 px from the grip press
    bool boxGesture = false;
    bool moveEntityPreview = false;
};

struct GestureAction
{
    enum Kind {
        StoreReferenceGripPoint,
        ApplyReferenceGripTransform,
        CursorPosition,
        Snap,                 // value: 0 clear, 1 full
        AdvanceLabelDrag,
        FinishLabelDrag,
        UpdateTextCreateDrag,
        FinishTextCreateDrag,
        BlockPickReadout,
        RotateBlock,
        MatchPropertiesHover,
        FinishMatchPropertiesBox,
        BreakAtPointHover,
        FilletPreview,
        AreaPickUpdate,
        FinishAreaPick,
        FinishInlineTextResize,
        UpdatePreview,        // value: 0 vertex, 1 segment, 2 arc, 3 insert vertex
        FinishPreview,        // value as above, flag: commit
        LotizacionDrag,
        FinishLotizacionDrag,
        Pan,
        EndPan,
        ToolStep,
        GripDrag,
        FinishGripDrag,       // flag: commit
        UpdateBox,
        FinishBox,
        Hover,
        FinishTrimFence,
        LivePreviewChanged,
        Repaint,
        Accept,
        PassToWidget,
    };
    Kind kind;
    int value = -1;
    bool flag = false;

    bool operator==(const GestureAction&) const = default;
};

struct GestureContext
{
    GestureState state;
    QList<GestureAction> actions;
    void act(GestureAction::Kind k, int value = -1, bool flag = false) { actions.append({k, value, flag}); }
};

std::span<const InputStage<GestureContext>> moveChainStages();
std::span<const InputStage<GestureContext>> releaseChainStages();
// Move: runs the stages up to the first claim, then the closing guard (always).
int runMoveChain(GestureContext& context);
// Release (left button unless a stage says otherwise; `state.leftDown` means the released
// button is the left one).
int runReleaseChain(GestureContext& context);

} // namespace Corva
