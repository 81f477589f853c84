#pragma once

#include "cad/kit/leader/screenleaderresolver.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>

// Geometry of directrices: distance labels moved off sides too short to carry them and tied
// back by a leader (first leg along the side's normal, then a landing sideways to the text).
// Shared by the directrix planner, the annotation engine, the sheets and the DXF writer.
// Lengths in the caller's units; the directrix length counts text heights.
namespace Corva {

struct OrthogonalLeaderCandidate
{
    QPointF anchor;
    QPointF elbow;
    QPointF end;
    QRectF textRect;
    int textAlignment = int(Qt::AlignLeft | Qt::AlignVCenter);
    ScreenLeaderCandidate screen;
};

// Width from the measured advance plus 0.32 text heights, height 1.2 text heights.
QSizeF directrixTextSize(double textHeight, const QString& text);
OrthogonalLeaderCandidate buildOrthogonalLeaderCandidate(const QPointF& anchor, const QPointF& normal,
                                                         double textHeight, double directrixLength,
                                                         const QSizeF& textSize, double minTextWidth,
                                                         double laneOffset);
// 0, -step, +step, -2 step, ... cut at `laneCount` entries.
QList<double> directrixLaneOffsetsScaled(double textHeight, double directrixLength, int laneCount);
// For each lane offset, the candidate on normalA then on normalB.
QList<OrthogonalLeaderCandidate> buildOrthogonalLeaderCandidateLanes(const QPointF& anchor, const QPointF& normalA,
                                                                     const QPointF& normalB, double textHeight,
                                                                     double directrixLength, const QSizeF& textSize,
                                                                     double minTextWidth, int laneCount);
// The box the renderers occupy with a horizontal or dogleg landing.
QRectF directrixRenderedTextRect(const OrthogonalLeaderCandidate& candidate, bool inward,
                                 const QPointF& doglegDirection, double textHeight, double directrixLength,
                                 const QString& text);
// Direction of the dogleg for a first leg pointing into the region.
QPointF chooseBestDoglegDirectionForInward(const QPointF& anchor, const QPointF& normal, double textHeight,
                                           double directrixLength, std::int64_t characterCount,
                                           const QPainterPath& region, const QList<QPointF>& ring,
                                           const QList<QPainterPath>& obstacles);
// Smallest distance from `p` to the closed polyline through `ring`; 0 for fewer than 2 points.
double directrixRingDistance(const QPointF& p, const QList<QPointF>& ring);

} // namespace Corva
