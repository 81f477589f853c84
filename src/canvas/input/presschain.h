#pragma once

// The chain every mouse press on the model canvas passes, first stage to claim it wins: raster
// identify, placed-image handles, label drags, the sticky polyline-vertex move, running urban-
// layout gestures, typed CAD input, the fillet and chamfer tools, match properties, break at
// point, area picks, running edit previews, and last the per-button routing (left to the active
// tool, right to tool cancels and the context menu, middle to panning).
//
// The chain reads a snapshot of the canvas's interaction state and writes the actions the canvas
// must carry out, in order. It never changes the project.

#include "canvas/input/canvastoolmode.h"
#include "canvas/input/inputchain.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <span>

namespace Corva {

struct PressState
{
    CanvasToolMode tool = CanvasToolMode::Select;
    bool manualReferenceSelected = false;
    bool imageHandleClaims = false;        // the placed-image handle test claims the press
    bool areaPickRunning = false;          // AI analysis or terrain contour area pick
    bool terrainAreaPick = false;
    bool aiAreaPick = false;
    bool annotationHitsRecording = false;
    bool surveyLabelDragRunning = false;
    int surveyLabelHit = -1;               // survey label under the press
    bool stickyVertexMove = false;
    bool polylineGripDrag = false;
    bool polylineLabelDragRunning = false;
    int polylineLabelHit = -1;
    bool roadBendRunning = false;
    int blockPickRequest = -1;
    int blockUnderPress = -1;
    bool blockRotationRunning = false;
    int cadNumericField = -1;
    bool cadNumericValid = true;
    bool numericEditorClaims = false;
    bool peruHighlightShown = false;
    bool filletClaims = false;
    bool vertexMovePreview = false;
    bool segmentMovePreview = false;
    bool segmentArcPreview = false;
    bool insertVertexPreview = false;
    bool inlineEditorOpen = false;
    bool pressInsideInlineEditor = false;
    bool typedAngleCommitPending = false;
    int tinFirstVertex = -1;
    int hatchBoundaryPoints = 0;
    bool rasterPendingSource = false;
    int rasterAnchors = 0;
};

struct PressAction
{
    enum Kind {
        RasterIdentify,          // point
        WidgetContextMenu,       // point (screen)
        DeselectManualReference,
        CancelSurveyLabelDrag,
        StartSurveyLabelDrag,    // index
        CancelPolylineGripDrag,
        CancelPolylineLabelDrag,
        StartPolylineLabelDrag,  // index
        FinishRoadBend,          // flag: commit
        ClearBlockPickRequest,
        BlockPicked,             // index: request, value: block (−1 none)
        FinishBlockRotation,     // flag: rotated (else canceled)
        StorePressPosition,
        NumericInputClaimed,
        ClearPeruHighlight,
        CommandCancelKey,        // U+0018 to the command line
        FilletClaimed,
        MatchPropertiesPress,
        BreakAtPointPress,
        CancelAreaPick,
        StartAreaPick,
        UpdatePreview,           // index: 0 vertex, 1 segment, 2 arc, 3 insert vertex
        FinishPreview,           // index as above, flag: commit
        CommitInlineEditor,
        FocusCanvas,
        CancelHoverMenus,
        TypedAngleCommit,
        LeftToTool,              // index: 0 drawing, 1 edit/transform, 2 raster, 3 selection
        SetTool,                 // value: the tool
        CancelCurrentTool,
        ForgetTinVertex,
        HatchPolygon,
        RasterMessage,           // text
        FinishRasterAlignment,
        DropRasterPendingPoint,
        CancelContourLabelGuide,
        CanvasContextMenu,
        StartPan,
        Repaint,
        Accept,
        PassToWidget,
    };
    Kind kind;
    int index = -1;
    int value = -1;
    bool flag = false;
    QString text;

    bool operator==(const PressAction&) const = default;
};

struct PressContext
{
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers;
    PressState state;
    QList<PressAction> actions;

    void act(PressAction::Kind k, int index = -1, int value = -1, bool flag = false, QString text = {})
    {
        actions.append(PressAction{k, index, value, flag, std::move(text)});
    }
};

// The stages in order (19 of them).
std::span<const InputStage<PressContext>> pressChainStages();
// Runs the chain; returns the index of the claiming stage (the routing stage always claims).
int runPressChain(PressContext& context);

// Which left-press handler a tool uses: 0 drawing, 1 edit/transform, 2 raster, 3 selection.
int leftPressRoute(CanvasToolMode tool);
// The tools whose clicks accept typed coordinates and values.
bool isTypedInputTool(CanvasToolMode tool);

} // namespace Corva
