#pragma once

// Lot label text on the canvas: glyph outlines of the lot label render font, scaled so that
// the cap height is the wanted pixel height, placed at a screen anchor with a rotation and an
// alignment. Outlines (not native text) keep labels identical whether painted in one pass, in
// bands or in pan strips. Outlines are cached per thread, so paint workers share nothing.

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QString>

class QPainter;

namespace Corva {

class CanvasLabelSpriteCache;

struct LotLabelGlyphs
{
    QPainterPath path; // baseline at y = 0, x from 0, in render-font pixels
    double advance = 0.0;
    double capHeight = 1.0;
    double lineHeight = 1.0; // the font's line height, render-font pixels
};
// The outlines of one line of text in the family (empty family: Arial). One process-wide cache
// (read-mostly, under a read-write lock) so every paint thread reuses what any other built;
// emptied when the font manager's generation changes or it outgrows its bound.
LotLabelGlyphs lotLabelGlyphs(const QString& family, const QString& text, bool bold = false);

// While alive on a thread, lot label texts drawn there go through the sprite cache (a rebuild
// of an unchanged view copies labels rasterised by the previous rebuild). Null: no sprites.
class LotLabelSpriteScope
{
public:
    explicit LotLabelSpriteScope(CanvasLabelSpriteCache* sprites);
    ~LotLabelSpriteScope();
    LotLabelSpriteScope(const LotLabelSpriteScope&) = delete;
    LotLabelSpriteScope& operator=(const LotLabelSpriteScope&) = delete;

private:
    CanvasLabelSpriteCache* m_previous;
};

// Width in pixels of the text drawn with cap height `capHeightPx`.
double lotLabelTextWidthPx(const QString& family, const QString& text, double capHeightPx, bool bold = false);

// Draws the text with cap height `capHeightPx` at `anchor` rotated by `rotationDeg` (screen,
// clockwise). Horizontal alignment: Qt::AlignLeft, AlignRight or centred; vertically the cap
// height is centred on the anchor. Several lines (separated by '\n') stack at 1.3 × the height.
void drawLotLabelText(QPainter& painter, const QString& family, const QPointF& anchor, const QString& text,
                      double capHeightPx, const QColor& colour, double rotationDeg, int alignment,
                      bool bold = false);

} // namespace Corva
