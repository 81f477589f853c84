#pragma once

// Painted aids every interactive CAD command uses to talk to the user on the canvas: the hint
// line along the bottom of the view, the dynamic prompt beside the cursor, the stop badge, the
// pick box, and the soft halo ring around the hovered entity. Stateless except the halo
// layer's one-image cache; widget pixels, y down; the painter is left as it was found.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QString>

class QPainter;
class QSize;

namespace Corva::CadCommandUi {

// `lightHint` picks light text (for a dark canvas).
void drawHint(QPainter& painter, const QSize& view, const QString& text, bool lightHint);
// The question of a prompt with its bracketed option list cut out and the closing colon gone.
QString dynamicQuestionText(const QString& prompt, bool* hasOptions);
// The prompt box beside the cursor; returns the room it takes (26) or 0 when nothing was drawn.
double drawDynamicPrompt(QPainter& painter, const QSize& view, const QPointF& cursor, const QString& prompt,
                         const QString& value);
void drawStopBadge(QPainter& painter, const QSize& view, const QPointF& cursor, const QString& text, double offsetY);
void drawPickBox(QPainter& painter, const QPointF& centre, bool hovered, bool large);

} // namespace Corva::CadCommandUi

namespace Corva::HoverHaloRing {

struct Spec
{
    QPainterPath shape;
    double strokeWidth = 1.0;
    QColor color;
    QColor fill;
    QPainterPath cutout;
    double ringWidth = 0.0;
    double clearance = 1.0;
};

// One canvas's halo painter: the ring is rendered offscreen at the device pixel ratio and the
// image is reused while the hovered shape, the view and the colours stay the same.
struct Layer
{
    QImage image;
    QRect deviceRect;
    double devicePixelRatio = 1.0;
    QColor color;
    QColor fill;
    double ringWidth = 0.0;
    double eraseWidth = 0.0;
    QPainterPath shape;
    QPainterPath cutout;

    void paint(QPainter& painter, const Spec& spec);
};

} // namespace Corva::HoverHaloRing
