#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <optional>

namespace Corva {

// Cuts a manual leader (world coordinates) where it first reaches the box of the text it
// carries, so the line does not run through the text. `textRect` is in the text's own
// coordinates, `textToWorld` maps them to the world, and the box is grown by `margin`. An
// empty list when the leader starts inside the box, the whole leader when it never reaches it,
// none for unusable input (2 to 1024 points, a finite non-empty box, a margin of at least 0,
// an invertible affine transform).
std::optional<QList<QPointF>> trimManualLeaderToText(const QList<QPointF>& leader,
                                                     const QRectF& textRect,
                                                     const QTransform& textToWorld, double margin);

} // namespace Corva
