#pragma once

#include "cad/edit/entitykinds.h"
#include "canvas/canvasselection.h"
#include "canvas/input/canvastoolmode.h"

#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace Corva {

// What the transform tools (move, copy, rotate, scale, align) keep while the user picks their
// points, the queries that tell whether a live preview is due and where a point goes under
// the pending transform, and the copy-source sets of the copy tool. World coordinates.
class TransformPreviewState
{
public:
    // DrawingCanvas::ToolMode values of the transform tools.
    static constexpr int kMove = toInt(CanvasToolMode::Move);
    static constexpr int kCopy = toInt(CanvasToolMode::Copy);
    static constexpr int kRotate = toInt(CanvasToolMode::Rotate);
    static constexpr int kScale = toInt(CanvasToolMode::Scale);
    static constexpr int kAlign = toInt(CanvasToolMode::Align);

    struct MoveState
    {
        int stage = 0;
        QPointF base;
        QPointF current;
    };
    struct RotateState
    {
        int stage = 0;
        QPointF centre;
        double angle = 0.0;
        QString typedText;
    };
    struct ScaleState
    {
        int stage = 0;
        QPointF base;
        QPointF reference;
        double factor = 1.0;
        QString typedText;
    };
    struct AlignState
    {
        QList<QPointF> sources;
        QList<QPointF> destinations;
        QPointF live;
        bool liveValid = false;
        bool pairsComplete = false;
        QString typedText;
    };
    struct AlignTransform
    {
        QPointF sourceAnchor;
        QPointF destinationAnchor;
        double angle = 0.0;
        double scale = 1.0;
    };
    // What the selection queries read of the canvas.
    struct Selection
    {
        const CanvasSelectionState* sets = nullptr;
        QString manualReference;
    };

    int toolMode = 0;
    MoveState move;
    RotateState rotate;
    ScaleState scale;
    AlignState align;
    // In CopySourceKind order.
    std::array<QSet<int>, kEntityKindCount> copySource;

    // A tool change: resets the transform states; empties the copy source when the old or new
    // tool is Copy. True when a pending move or copy was abandoned (moveEntitiesCanceled).
    bool setToolMode(int mode);

    static bool hasEntitySelection(const Selection& selection);
    static bool hasExplicitEntitySelection(const Selection& selection);
    // Lots, survey points, polylines, base geometries, texts or callouts selected (what
    // rotate, scale and align act on).
    static bool hasSimilaritySelection(const Selection& selection);

    bool hasActiveMovePreview(const Selection& selection) const;
    QPointF movePreviewDelta(const Selection& selection) const;
    bool hasActiveCopyPreview(const Selection& selection) const;
    QPointF copyPreviewDelta(const Selection& selection) const;
    bool hasActiveRotatePreview(const Selection& selection) const;
    QPointF rotatePreviewPoint(const Selection& selection, const QPointF& p) const;
    bool hasActiveScalePreview(const Selection& selection) const;
    QPointF scalePreviewPoint(const Selection& selection, const QPointF& p) const;
    std::optional<AlignTransform> currentAlignTransform() const;
    bool hasActiveAlignPreview(const Selection& selection) const;
    QPointF alignPreviewPoint(const QPointF& p) const;

    // The copy source becomes the first hit candidate (kind numbered as overlap candidates);
    // no candidate, a negative index or an unknown kind leave it empty and give false.
    bool pickCopySource(std::optional<QPair<int, int>> firstCandidate);
    void clearCopySource();
    QList<int> copySourceLotIndices() const;
    bool copySourceEmpty() const;

    // Move/copy with the base point fixed from outside (a paste following the cursor).
    void beginMoveFromBase(const QPointF& base, const QPointF& current);
    // Mouse move with the base fixed: ortho (or Shift) with a snap of kind below 2 keeps the
    // dominant axis from the base.
    void updateMoveCurrent(const QPointF& snappedCursor, bool orthoOrShift, int snapKind);
    // Rotate: the cursor's direction from the centre, unless an angle was typed.
    void updateRotateCursor(const QPointF& cursor);
    // Scale: the distance from the base (0 below 1e-9), unless a factor was typed.
    void updateScaleCursor(const QPointF& cursor);
    // The factor a scale request carries: the typed one when usable, else the distance.
    double scaleRequestFactor(const QPointF& click) const;
    double rotateRequestAngle(const QPointF& click) const;
    // An align click: a source while the lists are even (fewer than 2 sources), else a
    // destination; ignored once both pairs are complete.
    void alignClick(const QPointF& point);
    void alignCursor(const QPointF& cursor);
    // Whether the align request scales: both pairs and a typed "s" or "y".
    bool alignRequestScales() const;
};

} // namespace Corva
