#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>

#include <utility>

// The graphics of a lot vertex's angle label drawn like an angular dimension: the stroked
// pieces of the arc, the two arrowhead triangles and an optional leader, shared by the canvas,
// the sheets and the DXF writers. Angles in degrees counter-clockwise from +x (y up).
namespace Corva {

struct LotAngleArcSpan
{
    double startAngle = 0.0;
    double sweep = 0.0;
};

struct LotAngleTextBox
{
    QPointF center;
    double angle = 0.0;
    // Half extents along and across the text direction, margin included.
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    double margin = 0.0;
};

struct LotAngleLeader
{
    bool valid = false;
    QPointF arcPoint;
    QPointF elbow;
    QPointF textPoint;
};

struct LotAngleDimensionGraphics
{
    bool valid = false;
    // Arrowheads point outwards from inside the arc ends (true) or sit beyond the ends
    // pointing back (false).
    bool arrowsInside = true;
    QList<LotAngleArcSpan> spans;
    QPointF arrow1Tip;
    QPointF arrow1BaseA;
    QPointF arrow1BaseB;
    QPointF arrow2Tip;
    QPointF arrow2BaseA;
    QPointF arrow2BaseB;
};

// Arc and arrows without regard to the text.
LotAngleDimensionGraphics lotAngleDimensionGraphics(const QPointF& centre, double radius,
                                                    double start, double end, double arrowSize);
// The same, with the arc kept out of the text and the arrowheads clear of it.
LotAngleDimensionGraphics lotAngleDimensionGraphics(const QPointF& centre, double radius,
                                                    double start, double end, double arrowSize,
                                                    const LotAngleTextBox& box);
// For a text at the end of a leader.
LotAngleDimensionGraphics lotAngleLeaderDimensionGraphics(const QPointF& centre, double radius,
                                                          double start, double end,
                                                          double arrowSize,
                                                          const LotAngleTextBox& box);

namespace LotAngleLabelDetail {
// Degrees brought into [0, 360).
double normalizedDegrees(double degrees);
// Writes `arrowsInside` and the arrowhead points; leaves `valid` and `spans` alone.
void placeArrows(LotAngleDimensionGraphics* graphics, const QPointF& centre, double radius,
                 double start, double end, double arrowAngle, double arrowSize, bool inside);
// Parts of the arc between base + from and base + to inside the box, as offsets from base.
QList<LotAngleArcSpan> boxCoveredSpans(const QPointF& centre, double radius, double base,
                                       double from, double to, const LotAngleTextBox& box);
} // namespace LotAngleLabelDetail

// One span in device space.
QPainterPath lotAngleArcSpanLocalPath(const QPointF& centre, double radius,
                                      const LotAngleArcSpan& span, const QTransform& transform);
// (stroke path, fill path) in device space: stroke the first with the label pen, fill the
// second with the pen's colour.
std::pair<QPainterPath, QPainterPath> lotAngleDimensionLocalPaths(
    const QPointF& centre, double radius, const LotAngleDimensionGraphics& graphics,
    double arrowSize, const QTransform& transform, const LotAngleLeader* leader);

} // namespace Corva
