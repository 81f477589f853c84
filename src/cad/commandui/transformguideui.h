#pragma once

// The on-canvas guide kit of the interactive CAD tools: dotted links, point markers, numbered
// badges, capsules with short readouts, key chips and the floating surface behind every
// capsule and popover, plus obstacle-aware placement of such boxes and the three one-line text
// rows built on them (hint line, readings, dialog parts). Every guide in the program has one
// look because every canvas paints through these. Stateless; view coordinates, y down.

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class QPen;
class QSize;

namespace Corva::TransformGuideUi {

struct Palette
{
    QColor accent;
    QColor accentSolid;
    QColor linkLine;
    QColor accentMuted;
    QColor ink;
    QColor inkFaint;
    QColor inkWash;
    QColor accentStrong;
    QColor accentWash;
    QColor halo;
    QColor outline;
    QColor hintText;
    QColor hintTextMuted;
    QColor keyCapFill;
    QColor keyCapText;
    QColor surfaceBorder;
};

// Light marks for a dark canvas, and dark marks for a light one.
const Palette& darkGuidePalette();
const Palette& lightGuidePalette();
const Palette& guidePalette(bool darkCanvas);

// Floating boxes are always dark, whatever the canvas.
QColor capsuleFill();

struct Part
{
    QString text;
    int pixelSize = 11;
    int weight = 400;
    QColor colour;
    double gapBefore = 0.0;
    bool fixedFont = false;
};

enum class Badge { Neutral = 0, Filled = 1, Pending = 2 };

struct LabelSpace
{
    QList<QPolygonF> polygons;
    std::function<double(const QRectF&)> inkFraction;
};

struct Obstacles
{
    QList<QLineF> segments;
    QList<QRectF> rects;
    const LabelSpace* labelSpace = nullptr;
    double viewWidth = 0.0;
    double viewHeight = 0.0;
};

// The general UI font with tabular figures (where this Qt can set them), or the fixed-pitch
// font; antialiased, at the given pixel size and weight.
QFont guideFont(int pixelSize, int weight, bool fixedPitch = false);
// The font with tabular figures, so readouts do not jitter as values change (needs Qt 6.7's
// QFont::setFeature; unchanged on older Qt).
QFont withTabularFigures(QFont font);

QPen dottedPen(const QColor& colour, double width, double spacing);
void drawLink(QPainter& painter, const QPointF& from, const QPointF& to, const Palette& palette, bool arrow);
void drawPendingRing(QPainter& painter, const QPointF& centre, const Palette& palette);
void drawFixedPoint(QPainter& painter, const QPointF& centre, const QColor& dot, const Palette& palette);
void drawBadge(QPainter& painter, const QPointF& point, int number, Badge look, const Palette& palette);
void drawVector(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& colour);

void drawSurface(QPainter& painter, const QPainterPath& outline, const QColor& border, const QColor& fill,
                 const QRectF& highlight = QRectF());
QSizeF capsuleSize(const QList<Part>& parts);
void drawCapsule(QPainter& painter, const QPointF& centre, const QList<Part>& parts, const Palette& palette);
double chipWidth(const QString& text);
// Leaves pen, brush and font changed; callers save around it.
void drawChip(QPainter& painter, double left, double centreY, const QString& text);

bool segmentHitsRect(const QLineF& segment, const QRectF& rect);
double placementCost(const QRectF& candidate, const Obstacles& obstacles);
QPointF placeBeside(const QLineF& segment, const QSizeF& size, const Obstacles& obstacles);
QPointF placeAround(const QPointF& centre, double angle, double radius, const QSizeF& size, const Obstacles& obstacles);

// --- Text rows ---

struct HintPart
{
    enum Kind { Primary = 0, Secondary = 1, Command = 2, Key = 3 };
    Kind kind = Primary;
    QString text;
    friend bool operator==(const HintPart& a, const HintPart& b) { return a.kind == b.kind && a.text == b.text; }
};

struct ReadingSegment
{
    enum Kind { Value = 0, Label = 1, Note = 2 };
    Kind kind = Value;
    QString text;
};

struct DialogPart
{
    enum Kind { Value = 0, Text = 1, Key = 2, Mode = 3 };
    Kind kind = Text;
    QString text;
    friend bool operator==(const DialogPart& a, const DialogPart& b) { return a.kind == b.kind && a.text == b.text; }
};

QList<HintPart> hintPartsFromText(const QString& text);
void drawHint(QPainter& painter, const QSize& view, const QList<HintPart>& parts, const Palette& palette,
              double bottomOffset);

double readingWidth(const QList<ReadingSegment>& segments);
void drawReading(QPainter& painter, double left, double centreY, const QList<ReadingSegment>& segments);

QList<DialogPart> dialogPartsFromText(const QString& text);
QFont dialogPartFont(DialogPart::Kind kind);
double dialogPartsWidth(const QList<DialogPart>& parts);
void drawDialogParts(QPainter& painter, double left, double centreY, const QList<DialogPart>& parts);

// --- Composite guides ---

// The rotation between two view directions: a dotted reference ray, the arc and an angle capsule
// placed clear of the obstacles (a copy, to which the ray is added). Returns the signed angle in
// degrees, positive counter-clockwise on screen; 0 when a direction is degenerate.
double drawRotation(QPainter& painter, const QPointF& centre, const QPointF& from, const QPointF& to,
                    Obstacles obstacles, const Palette& palette);

// The small "Escalar" No/Sí switch near the anchor, with the factor when it is finite and
// positive. Returns the popover's body rectangle.
QRectF drawScalePopover(QPainter& painter, const QPointF& anchor, bool yesSelected, double factor,
                        const Obstacles& obstacles, const Palette& palette);

} // namespace Corva::TransformGuideUi
