#pragma once

// The chain every key press on the model canvas passes (25 stages, first to claim wins): early
// Escapes, grip and label drags, urban-layout gestures, the numeric-input editor, Space as
// Return, the command bubble, trim/extend and fillet keys, match properties and break at point,
// the leader, rotate, contour-guide, area-pick, edit-preview, raster, offset, scale and align
// keys, inline text editing, typed coordinates, Return finishing shapes, Escape clearing the
// selection or cancelling, and last the command entry and arrow-key nudges.
//
// The chain edits the small typed texts it owns in its state (offset distance, scale factor,
// align answer, the typed coordinate buffer) and lists everything else the canvas must do.

#include "canvas/input/canvastoolmode.h"
#include "canvas/input/inputchain.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <span>

namespace Corva {

struct KeyState
{
    CanvasToolMode tool = CanvasToolMode::Select;
    bool manualReferenceSelected = false;
    bool surveyLabelDragRunning = false;
    bool polylineGripEditing = false;
    bool polylineGripDragStarted = false;
    bool polylineLabelDragRunning = false;
    bool roadBendRunning = false;
    bool blockPickWaiting = false;
    bool blockRotationRunning = false;
    bool numericEditorClaims = false;
    bool inlineEditOpen = false;
    bool commandBubbleShowing = false;
    bool spaceAllowedInCommand = false;
    bool filletActive = false;
    bool filletHasOptions = false;
    int leaderPoints = 0;
    bool rotateBaseChosen = false;
    QString rotateAngleText;
    double rotatePreviewAngle = 0.0;
    bool terrainAreaPick = false;
    bool aiAreaPick = false;
    bool vertexMovePreview = false;
    bool segmentMovePreview = false;
    bool segmentArcPreview = false;
    bool insertVertexPreview = false;
    bool rasterPendingSource = false;
    int rasterAnchors = 0;
    bool lotizacionDragRunning = false;
    // Offset: stage 0 types the distance, 1 picks the side.
    int offsetStage = 0;
    QString offsetText;
    double offsetDistance = 0.0;
    QString clipboardText;
    bool scaleBaseChosen = false;
    QString scaleText;
    double scaleFactor = 1.0;
    bool alignQuestionOpen = false;
    QString alignAnswer;
    int alignSources = 0;
    int alignDestinations = 0;
    bool projectTextActive = false;
    // Typed coordinates: the active field (−1 none) and its buffer.
    int cadField = -1;
    QString cadBuffer;
    int toolPoints = 0;
    bool anythingSelected = false;
    bool boxGestureRunning = false;
    bool trimFenceRunning = false;
    bool shiftHeld = false;
    double viewScale = 1.0;
    bool snapToGrid = false;
};

struct KeyAction
{
    enum Kind {
        CommandKey,              // text
        SetTool,                 // value: tool
        CancelCurrentTool,
        DeselectManualReference,
        CancelSurveyLabelDrag,
        CancelPolylineGripDrag,
        CancelPolylineLabelDrag,
        FinishRoadBend,          // flag: commit
        EndBlockPick,
        FinishBlockRotation,     // flag: rotated
        NumericEditorClaimed,
        RefreshTrimHover,
        FilletMenu,
        FilletPreview,
        FilletKey,
        MatchPropertiesSettings,
        RemoveLastLeaderPoint,
        RotateRequested,         // number: angle
        ContourGuide,            // value: 0 cancel, 1 finish, 2 remove last point
        CancelAreaPick,          // value: 0 terrain, 1 analysis
        CancelPreview,           // value: 0 vertex, 1 segment, 2 arc, 3 insert vertex
        RasterMessage,           // text
        FinishRasterAlignment,
        DropRasterPending,
        RemoveRasterAnchor,
        ResetLotizacionDrags,
        OffsetRestarted,
        OffsetDistanceAccepted,  // number
        ScaleRequested,          // number: factor
        ScalePreview,            // number: factor (0: reset)
        AlignRequested,          // flag: scale
        BeginInlineEdit,
        CommitTypedField,        // value: field
        PlaceTypedPoint,
        ClearTypedInput,
        FinishShape,             // Return/Escape finishing the tool's open shape
        FinishPolygon,
        TrimStrokeCanceled,      // text: message
        CancelBoxGesture,
        ClearSelection,
        NudgeSelection,          // point: delta
        Repaint,
        PassOn,                  // not accepted: the base widget gets the key
    };
    Kind kind;
    int value = -1;
    double number = 0.0;
    bool flag = false;
    QString text;
    QPointF point;

    bool operator==(const KeyAction&) const = default;
};

struct KeyContext
{
    int key = 0;
    QString text;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat = false;
    bool paste = false;   // the key matches QKeySequence::Paste
    bool copy = false;
    bool cut = false;
    KeyState state;
    QList<KeyAction> actions;
    int depth = 0;        // Space re-enters the chain as Return once

    void act(KeyAction::Kind k, int value = -1, double number = 0.0, bool flag = false, QString t = {},
             QPointF p = {})
    {
        actions.append(KeyAction{k, value, number, flag, std::move(t), p});
    }
};

std::span<const InputStage<KeyContext>> keyChainStages();
int runKeyChain(KeyContext& context);

// Positive number parser: trimmed, "," as ".", finite and above 1e-9; `out` written only on success.
bool parsePositiveNumber(const QString& text, double* out);
// The first numeric token of a text ("," read as "."), or an empty string.
QString firstNumericToken(const QString& text);
// A distance written with 6 decimals without trailing zeros or a trailing point.
QString compactDistanceText(double value);

} // namespace Corva
