#pragma once

// Marks the canvas draws over selected and edited entities: square grips on vertices, slim grips
// along side midpoints, and the overlay of the input code (hover outline, grips of the active
// outline with its live edit, the selection box and the snap marker). Screen coordinates.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace Corva {

// A square grip: 7.5 px (hot 10.5 px), blue with a pale outline (hot: green).
void drawCanvasSelectionGrip(QPainter& painter, const QPointF& centre, bool hot);
// A slim grip at the midpoint of start→end, its long side along the segment: 8.5 × 3.5 px
// (hot 10.5 × 4.5 px).
void drawAlignedMidpointGrip(QPainter& painter, const QPointF& start, const QPointF& end, const QColor& fill,
                             const QColor& outline, bool hot);

struct InputOverlay
{
    QList<QPointF> hoverOutline;     // the hovered entity's outline
    bool hoverClosed = false;
    QList<QPointF> activeOutline;    // the active outline with its live edit applied
    bool activeClosed = false;
    bool showMidpointGrips = true;
    int hotVertex = -1;
    int hotSegment = -1;
    bool boxActive = false;
    QRectF box;
    bool boxCrossing = false;
    bool snapShown = false;
    QPointF snapPoint;
    bool darkTheme = false;
};

void paintInputOverlay(QPainter& painter, const InputOverlay& overlay);

} // namespace Corva
