#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace Corva {

// Where the bearing label of a lot side goes: along the side, pushed outward, when the text
// fits; otherwise at the end of a short orthogonal leader.
struct LotBearingLabel
{
    bool valid = false;
    bool useLeader = false;
    QPointF position;
    double angle = 0.0;
    QPointF anchor;
    QPointF elbow;
    QPointF end;
    bool endLeft = false;
    // Unit normal of the side pointing away from the lot interior.
    QPointF normal;

    static LotBearingLabel place(const QPointF& sideStart, const QPointF& sideEnd, const QPointF& anchor,
                                 const QPointF& interiorPoint, const QString& text, double textHeight, double gap,
                                 double directrixLength);
};

// A font with a scale: below 1 the text is drawn that much smaller than the font says.
struct ScaledCadFont
{
    QFont font;
    double scale = 1.0;
};

// The trimmed text as a filled path placed in the rectangle by the alignment flags (left,
// right or centred; top, bottom or centred); nothing for an empty text or rectangle.
void drawAlignedTextPath(QPainter& painter, const QRectF& rect, int alignment, const QString& text, const QFont& font,
                         const QColor& colour);
// The same, drawn larger and shrunk around the alignment point when the scale is below 1, so
// text below the font's smallest size still draws.
void drawScaledAlignedTextPath(QPainter& painter, const QRectF& rect, int alignment, const QString& text,
                               const ScaledCadFont& font, const QColor& colour);

} // namespace Corva
