#pragma once

// Where the lot pass puts its labels, as pure functions of world values (y north):
// vertex labels pushed outward from their corner, side labels beside their side (inside or
// outside the lot, read upright), the angle handle on the arc, the stack of central labels
// above the centroid, and the small-text rule of label fonts. Any thread.

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

namespace Corva {

// Direction of a vertex label: the shared corner's outward direction when longer than 1e-9;
// else away from the corner's bisector (a towards the previous, b towards the next vertex),
// flipped to point away from the interior point; from the interior point when an edge is
// degenerate; (√½, √½) when nothing else works.
QPointF vertexLabelDirection(const QPointF& previous, const QPointF& vertex, const QPointF& next,
                             const QPointF& interiorPoint, const QPointF& sharedDirection);

// Offset of a vertex label from its vertex: circle radius + label distance + half the label's
// extent along u (estimated from the character count and the font's width ratio).
double vertexLabelOffset(double circleRadius, double labelDistance, double textHeight, const QPointF& u,
                         const QString& text, double widthRatio);

// The label anchor vertex + D·u, with u reversed when that point lies inside the boundary
// while vertex − D·u does not.
QPointF vertexLabelAnchor(const QPointF& vertex, QPointF u, double offset, const QPainterPath& boundary);

// Side label direction: t (the inward normal) or −t so that a label at m ± D·t lands outside
// (labels outside) or inside the lot, checked against the boundary.
QPointF sideLabelDirection(const QPointF& midpoint, const QPointF& inwardNormal, double offset,
                           const QPainterPath& boundary, bool outside);

// The unit normal of the chord a→b that points towards the interior point (dot ≥ 0 keeps the
// left normal).
QPointF sideInwardNormal(const QPointF& a, const QPointF& b, const QPointF& midpoint, const QPointF& interiorPoint);

// A screen angle in degrees turned so that text reads upright: |a| > 90 gives a + 180.
double uprightTextAngle(double degrees);

// Distance text of a side: the length rounded half to even to `decimals`, fixed notation, "⌒"
// before an arc.
QString sideDistanceText(double length, int decimals, bool arc);

// Angle labels: the world text angle (tangent to the arc, read upright) for a direction point.
double angleTextAngleDegrees(const QPointF& vertex, const QPointF& directionPoint, bool leader);
// The editing handle of an angle arc: the vertex plus the radius at the arc's middle angle.
QPointF angleHandlePoint(const QPointF& vertex, double radius, double startDeg, double endDeg);

// Small-text rule: a label below 8 px is built as an 8 px font and painted scaled down.
struct SmallTextScale
{
    double factor = 1.0;    // paint scale (1, or max(p / 8, 1e-6))
    double fontScale = 1.0; // pixels per world unit to build the font with
};
SmallTextScale smallTextScale(double height, double viewScale);

// Central label stack: world offsets along the text's up direction of each block (first block
// on top). Heights are world text heights, lines the line counts.
struct CentralStackLayout
{
    QPointF centre;          // stack centre (moved up to clear the centroid marker)
    QList<double> offsets;   // per block, along (−sin r, cos r)
};
CentralStackLayout centralStackLayout(const QPointF& centre, const QList<double>& heights, const QList<int>& lines,
                                      double rotationDeg, bool centroidShown, double nameHeight,
                                      double centroidSize);

// Union-find root with path halving (the block label dispersion test).
int unionFindRoot(QList<int>& parents, int element);
// The block frame: the outline bounds fitted into a 480-unit square, y flipped.
QPointF blockFrameMap(const QRectF& bounds, const QPointF& world);

} // namespace Corva
