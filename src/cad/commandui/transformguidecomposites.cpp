#include "cad/commandui/transformguideui.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Corva::TransformGuideUi {

namespace {

QString guideText(const char* text)
{
    return QCoreApplication::translate("DrawingCanvas", text);
}

double advance(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

double drawRotation(QPainter& painter, const QPointF& centre, const QPointF& from, const QPointF& to,
                    Obstacles obstacles, const Palette& palette)
{
    if (std::hypot(from.x(), from.y()) < 1e-9 || std::hypot(to.x(), to.y()) < 1e-9)
        return 0.0;
    const double pi = std::numbers::pi;
    const double a0 = std::atan2(from.y(), from.x());
    double delta = std::remainder(std::atan2(to.y(), to.x()) - a0, 2.0 * pi);
    if (delta <= -pi)
        delta += 2.0 * pi;
    const QPointF u(std::cos(a0), std::sin(a0));
    const QLineF ray(centre + u * 7.0, centre + u * 24.0);

    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(dottedPen(palette.inkFaint, 1.25, 3.0));
    painter.drawLine(ray);
    const double degrees = -delta * 180.0 / pi;
    if (std::abs(delta) > 1e-4) {
        painter.setPen(QPen(palette.accent, 1.25, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        // Qt's arc angles run counter-clockwise on screen in sixteenths of a degree.
        const double startDegrees = -a0 * 180.0 / pi;
        painter.drawArc(QRectF(centre.x() - 22, centre.y() - 22, 44, 44), int(std::lround(startDegrees * 16)),
                        int(std::lround(degrees * 16)));
    }
    const QString text = (degrees >= 0.0 ? QStringLiteral("\u21BA ") : QStringLiteral("\u21BB "))
                         + QString::number(std::abs(degrees), 'f', 1) + QStringLiteral("\u00B0");
    const QList<Part> parts{Part{text, 11, 600, Qt::white, 3.0, false}};
    obstacles.segments.append(ray);
    const QPointF at = placeAround(centre, a0 + delta / 2.0, 48.0, capsuleSize(parts), obstacles);
    drawCapsule(painter, at, parts, palette);
    painter.restore();
    return degrees;
}

QRectF drawScalePopover(QPainter& painter, const QPointF& anchor, bool yesSelected, double factor,
                        const Obstacles& obstacles, const Palette& palette)
{
    const QFont labelFont = guideFont(11, 600);
    const QFont factorFont = guideFont(10, 500, true);
    const QString title = guideText("Escalar");
    const QString no = guideText("No");
    const QString yes = guideText("S\u00ED");
    const QString enterChip = QStringLiteral("\u21A9");
    const QString yesChip = QStringLiteral("S");
    const QString factorText = std::isfinite(factor) && factor > 0.0
                                   ? QStringLiteral("\u00D7") + QString::number(factor, 'f', 3)
                                   : QString();

    const double noWidth = 8 + advance(labelFont, no) + 6 + chipWidth(enterChip) + 6;
    const double yesWidth = 8 + advance(labelFont, yes) + (factorText.isEmpty() ? 0.0 : advance(factorFont, factorText) + 5)
                            + 6 + chipWidth(yesChip) + 6;
    const double switchWidth = noWidth + yesWidth + 6;
    const double titleWidth = advance(labelFont, title);
    const double width = 12 + titleWidth + 10 + switchWidth + 4;
    const double height = 30;

    QList<QPointF> corners;
    for (const double f : {14.0, 44.0, 80.0}) {
        for (const double x : {anchor.x() - 18, anchor.x() - width + 18}) {
            corners.append(QPointF(x, anchor.y() + f));
            corners.append(QPointF(x, anchor.y() - f - height));
        }
        corners.append(QPointF(anchor.x() + f + 2, anchor.y() - 15));
        corners.append(QPointF(anchor.x() - f - 2 - width, anchor.y() - 15));
    }
    int chosen = 0;
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < corners.size(); ++i) {
        const QRectF test = QRectF(corners.at(i), QSizeF(width, height)).adjusted(-2, -2, 2, 2);
        const double cost = placementCost(test, obstacles);
        if (cost == 0.0) {
            chosen = i;
            break;
        }
        if (cost + 0.02 * i < best) {
            best = cost + 0.02 * i;
            chosen = i;
        }
    }
    QPointF corner = corners.at(chosen);
    corner.setX(std::clamp(corner.x(), 4.0, std::max(4.0, obstacles.viewWidth - 4 - width)));
    corner.setY(std::clamp(corner.y(), 4.0, std::max(4.0, obstacles.viewHeight - 26 - height)));
    const QRectF body(corner, QSizeF(width, height));

    // The pointer sits on the side facing the anchor.
    QPointF tip;
    QPolygonF pointer;
    if (anchor.y() < body.top() || anchor.y() > body.bottom()) {
        const bool top = anchor.y() < body.top();
        const double x = std::clamp(anchor.x(), body.left() + 14, body.right() - 14);
        const double edge = top ? body.top() : body.bottom();
        const double outward = top ? -5.0 : 5.0;
        tip = QPointF(x, edge + outward);
        const double base = edge - (top ? -0.5 : 0.5);
        pointer << QPointF(x - 5, base) << tip << QPointF(x + 5, base);
    } else {
        const bool left = anchor.x() < body.left();
        const double y = std::clamp(anchor.y(), body.top() + 10, body.bottom() - 10);
        const double edge = left ? body.left() : body.right();
        tip = QPointF(edge + (left ? -5.0 : 5.0), y);
        const double base = edge + (left ? 0.5 : -0.5);
        pointer << QPointF(base, y - 5) << tip << QPointF(base, y + 5);
    }
    QPainterPath outline;
    outline.addRoundedRect(body, 10, 10);
    QPainterPath pointerPath;
    pointerPath.addPolygon(pointer);
    pointerPath.closeSubpath();
    outline = outline.united(pointerPath);

    painter.save();
    const QPointF toTip = tip - anchor;
    const double reach = std::hypot(toTip.x(), toTip.y());
    if (reach > 14.0) {
        painter.setPen(QPen(palette.inkFaint, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter.drawLine(QLineF(anchor + toTip / reach * 8.0, tip));
    }
    drawSurface(painter, outline, palette.surfaceBorder, capsuleFill(), body);

    const double centreY = body.center().y();
    const double baseline = centreY + QFontMetricsF(labelFont).capHeight() / 2.0;
    painter.setFont(labelFont);
    painter.setPen(QColor(233, 239, 233, 184));
    painter.drawText(QPointF(body.left() + 12, baseline), title);

    const double trackLeft = body.left() + 12 + titleWidth + 10;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 18));
    painter.drawRoundedRect(QRectF(trackLeft, body.top() + 4, switchWidth, 22), 7, 7);
    const double noStart = trackLeft + 2;
    const double yesStart = noStart + noWidth + 2;
    const QRectF thumb(yesSelected ? yesStart : noStart, body.top() + 6, yesSelected ? yesWidth : noWidth, 18);
    QLinearGradient gradient(thumb.topLeft(), thumb.bottomLeft());
    gradient.setColorAt(0.0, QColor(92, 186, 97));
    gradient.setColorAt(1.0, QColor(67, 160, 71));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(10, 50, 16, 89), 0.5));
    painter.drawRoundedRect(thumb, 6, 6);

    painter.setFont(labelFont);
    painter.setPen(yesSelected ? QColor(255, 255, 255, 224) : QColor(Qt::white));
    painter.drawText(QPointF(noStart + 8, baseline), no);
    painter.save();
    drawChip(painter, noStart + 8 + advance(labelFont, no) + 6, centreY, enterChip);
    painter.restore();

    double x = yesStart + 8;
    painter.setFont(labelFont);
    painter.setPen(yesSelected ? QColor(Qt::white) : QColor(255, 255, 255, 224));
    painter.drawText(QPointF(x, baseline), yes);
    x += advance(labelFont, yes);
    if (!factorText.isEmpty()) {
        x += 5;
        painter.setFont(factorFont);
        painter.setPen(yesSelected ? QColor(255, 255, 255, 217) : QColor(233, 239, 233, 158));
        painter.drawText(QPointF(x, baseline - 0.3), factorText);
        x += advance(factorFont, factorText);
    }
    painter.save();
    drawChip(painter, x + 6, centreY, yesChip);
    painter.restore();
    painter.restore();
    return body;
}

} // namespace Corva::TransformGuideUi
