#include "canvas/input/transformpresses.h"

#include "canvas/canvasviewtransform.h"

#include <cmath>

namespace Corva {

namespace {

using M = CanvasToolMode;


} // namespace

std::optional<TransformRequest> TransformToolState::press(CanvasToolMode tool, const QPointF& p, bool hasSource,
                                                          bool orthoLock)
{
    if (tool != M::Move && tool != M::Copy && tool != M::Rotate && tool != M::Scale)
        return std::nullopt;
    if (!baseSet) {
        if (!hasSource)
            return std::nullopt;
        baseSet = true;
        base = p;
        typedText.clear();
        currentFactor = 1.0;
        return std::nullopt;
    }
    TransformRequest r;
    r.tool = tool;
    r.base = base;
    switch (tool) {
    case M::Move:
    case M::Copy: {
        const QPointF q = orthoLock ? applyOrthoConstraint(p, base) : p;
        r.dx = q.x() - base.x();
        r.dy = q.y() - base.y();
        break;
    }
    case M::Rotate:
        if (!typedText.isEmpty()) {
            bool ok = false;
            const double a = QString(typedText).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            r.value = ok && std::isfinite(a) ? a : 0.0;
        } else {
            r.value = std::atan2(p.y() - base.y(), p.x() - base.x()) * 180.0 / 3.14159265358979323846;
        }
        break;
    default: {
        double factor = std::hypot(p.x() - base.x(), p.y() - base.y());
        bool ok = false;
        const double typed = QString(typedText).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && std::isfinite(typed) && typed > 1e-9)
            factor = typed;
        if (!(factor > 1e-9) || !std::isfinite(factor))
            return std::nullopt; // on the base point: nothing to scale by; keep waiting
        r.value = factor;
        break;
    }
    }
    clear();
    return r;
}

} // namespace Corva
