#include "cad/kit/labels/bearinglabel.h"

#include "cad/text/lotlabeltextmetrics.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Corva {

LotBearingLabel LotBearingLabel::place(const QPointF& sideStart, const QPointF& sideEnd, const QPointF& anchor,
                                       const QPointF& interiorPoint, const QString& text, double textHeight, double gap,
                                       double directrixLength)
{
    LotBearingLabel l;
    const QPointF side = sideEnd - sideStart;
    const double length = std::hypot(side.x(), side.y());
    if (!(textHeight > 0.0) || text.isEmpty() || !(length > 1e-9))
        return l;
    const QPointF n = QPointF(-side.y(), side.x()) / length;
    l.normal = QPointF::dotProduct(n, interiorPoint - anchor) < 0 ? n : -n;
    l.valid = true;
    l.anchor = anchor;
    const double needed = std::max(textHeight, 0.6 * textHeight * text.size());
    const double ratio = lotLabelWidthRatio(text);
    const bool fits = length / ratio >= needed;
    l.useLeader = !fits;
    if (fits) {
        l.position = anchor + l.normal * (0.5 * textHeight + std::max(gap, 0.0));
        double a = qRadiansToDegrees(std::atan2(side.y(), side.x()));
        if (std::abs(a) > 90.0)
            a += a > 0 ? -180.0 : 180.0;
        l.angle = a;
    } else {
        const double reach = textHeight * directrixLength;
        l.elbow = anchor + l.normal * reach;
        const double s = std::abs(l.normal.x()) > 1e-9 ? (l.normal.x() > 0 ? 1.0 : -1.0) : 1.0;
        l.end = l.elbow + QPointF(s * 1.25 * reach, 0);
        l.endLeft = l.end.x() < l.elbow.x();
    }
    return l;
}

void drawAlignedTextPath(QPainter& painter, const QRectF& rect, int alignment, const QString& text, const QFont& font,
                         const QColor& colour)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || rect.width() == 0.0 || rect.height() == 0.0)
        return;
    QPainterPath path;
    path.addText(QPointF(), font, t);
    const QRectF ink = path.boundingRect();
    double x = rect.center().x() - ink.center().x();
    if (alignment & Qt::AlignLeft)
        x = rect.left() - ink.left();
    else if (alignment & Qt::AlignRight)
        x = rect.right() - ink.right();
    double y = rect.center().y() - ink.center().y();
    if (alignment & Qt::AlignTop)
        y = rect.top() - ink.top();
    else if (alignment & Qt::AlignBottom)
        y = rect.bottom() - ink.bottom();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path.translated(x, y));
    painter.restore();
}

void drawScaledAlignedTextPath(QPainter& painter, const QRectF& rect, int alignment, const QString& text,
                               const ScaledCadFont& font, const QColor& colour)
{
    // A text shrunk to nothing (or by a factor that is no number) has no ink to draw.
    if (!std::isfinite(font.scale) || !(font.scale > 0.0))
        return;
    if (!(font.scale < 1.0)) {
        drawAlignedTextPath(painter, rect, alignment, text, font.font, colour);
        return;
    }
    const double px = alignment & Qt::AlignLeft ? rect.left() : alignment & Qt::AlignRight ? rect.right() : rect.center().x();
    const double py = alignment & Qt::AlignTop ? rect.top() : alignment & Qt::AlignBottom ? rect.bottom() : rect.center().y();
    const double s = font.scale;
    painter.save();
    painter.translate(px, py);
    painter.scale(s, s);
    drawAlignedTextPath(painter, QRectF((rect.left() - px) / s, (rect.top() - py) / s, rect.width() / s, rect.height() / s),
                        alignment, text, font.font, colour);
    painter.restore();
}

} // namespace Corva
