#pragma once

// Support-point callouts on the canvas: the symbol styles, the rounded box, the pick radius,
// the world bounds, and the elevation a dragged callout point picks up from what lies under it.
// Pure functions of the callout record and plain vertex lists.

#include "core/vec3.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

namespace Corva {

struct SupportPointCallout;
class CanvasViewTransform;

// "none", "sin_simbolo", "ninguno" or anything starting with "ningun" (trimmed, any case).
bool supportPointIsNoSymbolStyle(const QString& style);
// "bm" (trimmed, any case) draws the bench-mark symbol; every other style with a symbol the
// geodetic one.
bool supportPointIsBenchMark(const QString& style);
// The box with quarter-circle corners of radius 0.118 × its smaller side (a plain rectangle
// when that radius is 0.1 or less), clockwise from the top edge.
QPainterPath supportPointBeveledBoxPath(const QRectF& box);
// The symbol size: "symbol_size" when > 0, else max(text height × scale, 0.05) × 1.45.
double supportPointSymbolSize(const SupportPointCallout& callout);
// World radius within which the point is picked: 0.2 without symbol, else 1.1 × the symbol's
// largest extent and at least 0.2.
double supportPointPickRadius(const SupportPointCallout& callout);
// The text rows: the title ("PUNTO DE APOYO" when blank), then "E: ", "N: " and "Z: " with the
// decimals clamped to 0..8.
QStringList supportPointRows(const SupportPointCallout& callout);

// The box: rows, font family, text height (cap height, world), inset and row pitch, and the
// box centred on the callout's box centre, wide enough for the bold title and the rows.
struct SupportPointBoxMetrics
{
    QStringList rows;
    QString family;
    double textHeight = 0.0;
    double inset = 0.0;
    double lineHeight = 0.0;
    QRectF box;
};
SupportPointBoxMetrics supportPointBoxMetrics(const SupportPointCallout& callout);
QRectF supportPointBoxRect(const SupportPointCallout& callout);

// Hover and grip-drag state of the callouts, set by the canvas input.
struct SupportPointCalloutInteraction
{
    int hoverIndex = -1;
    int hoverKind = 0; // 1 point grip, 2 box grip
    bool dragActive = false;
    int dragIndex = -1;
    int dragKind = 0;
    QPointF dragPoint;
};

// The callout as a running grip drag shows it: a box-grip drag moves the box centre, a point
// drag moves the point and takes the elevation found under it (`elevationAt` of the point, or
// nothing), keeping the callout's own when nothing lies there.
SupportPointCallout draggedSupportPointCallout(const SupportPointCallout& callout, int gripKind, const QPointF& point,
                                               const std::optional<double>& elevationUnderPoint);

// Paints one callout (leader, symbol, selection or hover frame, box, rows and, when selected
// and few entities are selected, grips; `activeGrip` 1 or 2 fills that grip).
void paintSupportPointCallout(QPainter& painter, const SupportPointCallout& callout, const CanvasViewTransform& view,
                              bool selected, bool dark, bool hovered = false, int activeGrip = 0, bool grips = true);

// The elevation of the nearest candidate within `radius` of p (later candidates win ties), or
// nothing when none lies within it.
std::optional<double> supportPointElevationNear(const QList<Vec3>& candidates, const QPointF& p, double radius);
// The elevation a dragged or dropped callout point takes: the one found under it, or the
// elevation it had when nothing lies there (the point keeps its z instead of falling to 0).
double supportPointDroppedElevation(double previousZ, const std::optional<double>& found);

} // namespace Corva
