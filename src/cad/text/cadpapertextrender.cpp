// Painting a prepared paper text (mask, selection, glyphs, decorations, frame) and handing its
// caret lines to the inline editors.
#include "cad/text/cadpapertext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corva::CadPaperText::detail {

namespace {

const QColor kSelection(46, 125, 50, 72);

double maskMargin(double capHeight, double scale)
{
    if (!std::isfinite(scale))
        return 0.5 * capHeight;
    const double s = std::min(scale, 5.0);
    return s < 1.0 ? 0.0 : capHeight * (s - 1.0);
}

} // namespace

Metrics render(const PreparedLayout& layout, QPainter* painter, const QPointF& origin,
               QList<CursorLine>* cursorLines, int selectionStart, int selectionEnd)
{
    const Metrics metrics = layout.metrics();
    if (!painter && !cursorLines)
        return metrics;
    const double c = layout.capHeight;
    const CadTextDecoration& deco = layout.decoration;
    const bool lined = deco.underline || deco.overline || deco.strikeout;
    const bool selecting = selectionStart >= 0 && selectionStart < selectionEnd;

    const QList<PreparedLayout::CursorOffsets>* offsets = nullptr;
    if (cursorLines) {
        offsets = &cursorOffsets(layout);
        cursorLines->reserve(cursorLines->size() + offsets->size());
        for (const PreparedLayout::CursorOffsets& o : *offsets) {
            CursorLine line;
            line.sourceStart = o.sourceStart;
            line.pens.reserve(o.pens.size());
            for (double x : o.pens)
                line.pens.append(x + origin.x());
            line.top = origin.y() + o.y - c;
            line.height = c;
            cursorLines->append(line);
        }
    }
    if (!painter)
        return metrics;
    if (!offsets && (selecting || lined))
        offsets = &cursorOffsets(layout);

    painter->save();
    painter->translate(origin);

    const bool boxed = (deco.mask || deco.frame) && c > 0;
    QRectF box;
    if (boxed) {
        double left = 0.0;
        double w = layout.width;
        double hb = layout.height;
        if (layout.singleLine) {
            const QRectF ink = inkPath(layout).boundingRect();
            if (ink.width() > 0) {
                left = ink.left();
                w = ink.width();
            }
        }
        if (layout.lineSpacingStyle == 0)
            hb += c / 3.0;
        const double m = maskMargin(c, deco.maskScale);
        box = QRectF(left - m, -m, w + 2 * m, hb + 2 * m);
    }

    if (deco.mask && c > 0) {
        QColor colour = deco.maskColor;
        if (deco.maskUsesBackground)
            colour = painter->background().style() != Qt::NoBrush ? painter->background().color() : QColor(Qt::white);
        colour.setAlpha(255);
        painter->fillRect(box, colour);
    }

    if (selecting && offsets) {
        for (int i = 0; i < offsets->size() && i < int(layout.lines.size()); ++i) {
            const PreparedLayout::CursorOffsets& o = offsets->at(i);
            const int n = int(o.pens.size());
            if (n <= 0)
                continue;
            const int hi = std::max(n - 1, 0);
            const int a = std::clamp(selectionStart - o.sourceStart, 0, hi);
            const int b = std::clamp(selectionEnd - o.sourceStart, 0, hi);
            if (a >= b)
                continue;
            const double x0 = std::min(o.pens.at(a), o.pens.at(b));
            const double x1 = std::max(o.pens.at(a), o.pens.at(b));
            painter->fillRect(QRectF(x0, o.y - c, x1 - x0, c), kSelection);
        }
    }

    const QBrush brush = painter->pen().brush();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(inkPath(layout), brush);
    if (layout.face && layout.face->isShx()) {
        QPen stroke(brush, 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        stroke.setCosmetic(true);
        painter->strokePath(shxStrokePath(layout), stroke);
    }

    if ((lined || deco.frame) && c > 0) {
        QPen pen(brush, 0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        if (lined && offsets && layout.face) {
            const CadFontMetrics::Face& face = *layout.face;
            const bool shx = face.isShx();
            const double under = shx ? 0.2 * c : 1.067 * std::max(face.descent * layout.yScale, 0.0);
            const double over = shx ? 1.2 * c : 1.008 * std::max(face.ascent * layout.yScale, c);
            const double strike = shx ? 0.5 * c : 0.494 * c;
            for (int i = 0; i < int(layout.lines.size()) && i < offsets->size(); ++i) {
                const PreparedLine& line = layout.lines.at(i);
                const QList<double>& pens = offsets->at(i).pens;
                const int n = int(pens.size());
                if (n <= 0)
                    continue;
                const int j = std::clamp(line.rangeEnd - line.rangeStart, 0, n - 1);
                if (j < 1)
                    continue;
                const double x0 = pens.at(0);
                const double x1 = pens.at(j);
                const double y = line.y;
                if (deco.underline)
                    painter->drawLine(QPointF(x0, y + under), QPointF(x1, y + under));
                if (deco.overline)
                    painter->drawLine(QPointF(x0, y - over), QPointF(x1, y - over));
                if (deco.strikeout)
                    painter->drawLine(QPointF(x0, y - strike), QPointF(x1, y - strike));
            }
        }
        if (deco.frame)
            painter->drawRect(box);
    }

    painter->restore();
    return metrics;
}

} // namespace Corva::CadPaperText::detail
