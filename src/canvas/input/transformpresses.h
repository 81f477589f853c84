#pragma once

// The two-click transform tools (move, copy, rotate, scale): the first click sets the base
// point, the second hands out the request and ends the tool. The state is plain so the rules
// (ortho lock, typed values, degenerate factors) are testable without a widget.
//
// A second scale click on the base point itself (or snapped onto it) has no factor to give: the
// click is ignored and the tool keeps its base point, waiting for a usable second point or a
// typed factor, instead of scaling everything to nothing.

#include "canvas/input/canvastoolmode.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace Corva {

struct TransformRequest
{
    CanvasToolMode tool = CanvasToolMode::Move;
    QPointF base;
    double dx = 0.0;      // move, copy
    double dy = 0.0;
    double value = 0.0;   // rotate: degrees; scale: factor
};

class TransformToolState
{
public:
    bool baseSet = false;
    QPointF base;
    QString typedText;      // rotate angle or scale factor
    double currentFactor = 1.0;

    void clear()
    {
        baseSet = false;
        base = {};
        typedText.clear();
        currentFactor = 1.0;
    }

    // One left press at `p` (already snapped). `hasSource`: something to transform exists;
    // `orthoLock`: ortho is wanted and the snap kind is 0 or 1. Returns the request when this
    // press completes the tool (the caller then switches to Select).
    std::optional<TransformRequest> press(CanvasToolMode tool, const QPointF& p, bool hasSource, bool orthoLock);
};

} // namespace Corva
