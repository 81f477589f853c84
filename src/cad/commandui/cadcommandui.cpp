#include "cad/commandui/cadcommandui.h"

#include "cad/commandui/transformguideui.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QSize>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Corva::CadCommandUi {

namespace {

using TransformGuideUi::guideFont;

const QColor kBoxBorder(0, 0, 0, 89);
const QColor kBoxFill(30, 34, 31, 224);
const QColor kQuestionText(233, 239, 233, 184);

QPainterPath roundedBox(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, 9.0, 9.0);
    return path;
}

} // namespace

void drawHint(QPainter& painter, const QSize& view, const QString& text, bool lightHint)
{
    if (text.trimmed().isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    TransformGuideUi::drawHint(painter, view, TransformGuideUi::hintPartsFromText(text),
                               TransformGuideUi::guidePalette(lightHint), 10.0);
    painter.restore();
}

QString dynamicQuestionText(const QString& prompt, bool* hasOptions)
{
    const qsizetype open = prompt.indexOf(QLatin1Char('['));
    const qsizetype close = open >= 0 ? prompt.indexOf(QLatin1Char(']'), open) : -1;
    const bool options = open >= 0 && close > open;
    if (hasOptions)
        *hasOptions = options;
    QString question = options ? prompt.left(open) + prompt.mid(close + 1) : prompt;
    question = question.trimmed();
    if (question.endsWith(QLatin1Char(':')))
        question.chop(1);
    return question.trimmed();
}

double drawDynamicPrompt(QPainter& painter, const QSize& view, const QPointF& cursor, const QString& prompt,
                         const QString& value)
{
    if (prompt.isEmpty() || cursor.x() < 0.0)
        return 0.0;
    bool hasOptions = false;
    const QString question = dynamicQuestionText(prompt, &hasOptions);
    const QString shown = value.isEmpty() ? question : question + QLatin1Char(':');
    const QFont regular = guideFont(11, 400);
    const QFont demiBold = guideFont(11, 600);
    const double valueWidth = value.isEmpty() ? 0.0 : QFontMetricsF(demiBold).horizontalAdvance(value) + 5.0;
    const double textWidth = QFontMetricsF(regular).horizontalAdvance(shown);
    const double optionsWidth = hasOptions ? 18.0 : 0.0;
    const double w = textWidth + valueWidth + 20.0 + optionsWidth;
    const double h = 22.0;
    double x = cursor.x() + 16.0;
    double y = cursor.y() + 14.0;
    if (x + w > view.width() - 4.0)
        x = cursor.x() - 12.0 - w;
    if (y + h > view.height() - 4.0)
        y = cursor.y() - 10.0 - h;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    TransformGuideUi::drawSurface(painter, roundedBox(QRectF(x, y, w, h)), kBoxBorder, kBoxFill, QRectF());
    const QRectF textRect(x + 10.0, y, w - 20.0 - optionsWidth, h);
    painter.setFont(regular);
    painter.setPen(kQuestionText);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (!value.isEmpty()) {
        painter.setFont(demiBold);
        painter.setPen(Qt::white);
        painter.drawText(textRect.adjusted(textWidth + 5.0, 0.0, 0.0, 0.0), Qt::AlignLeft | Qt::AlignVCenter, value);
    }
    if (hasOptions) {
        const QRectF marker(x + w - optionsWidth - 4.0, y + 4.0, optionsWidth - 2.0, 14.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 36));
        painter.drawRoundedRect(marker, 4.0, 4.0);
        const QPointF c = marker.center();
        const QPointF triangle[3] = {c + QPointF(-3.5, -1.5), c + QPointF(3.5, -1.5), c + QPointF(0.0, 2.5)};
        painter.setBrush(QColor(159, 217, 175));
        painter.drawPolygon(triangle, 3);
    }
    painter.restore();
    return 26.0;
}

void drawStopBadge(QPainter& painter, const QSize& view, const QPointF& cursor, const QString& text, double offsetY)
{
    const QFont font = guideFont(11, 400);
    const double w = QFontMetricsF(font).horizontalAdvance(text) + 32.0;
    const double h = 22.0;
    double x = cursor.x() + 16.0;
    double y = cursor.y() + offsetY;
    if (x + w > view.width() - 4.0)
        x = cursor.x() - 12.0 - w;
    if (y + h > view.height() - 4.0)
        y = cursor.y() - 10.0 - (offsetY - 14.0) - h;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    TransformGuideUi::drawSurface(painter, roundedBox(QRectF(x, y, w, h)), kBoxBorder, kBoxFill, QRectF());
    const QPointF c(x + 12.0, y + 11.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(229, 57, 53));
    painter.drawEllipse(c, 6.0, 6.0);
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QLineF(c - QPointF(3.0, 0.0), c + QPointF(3.0, 0.0)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x + 24.0, y, w - 28.0, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

void drawPickBox(QPainter& painter, const QPointF& centre, bool hovered, bool large)
{
    const double h = large ? 5.5 : 4.0;
    const QRectF square(centre.x() - h, centre.y() - h, 2.0 * h, 2.0 * h);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 215), 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(square);
    painter.setPen(QPen(QColor(27, 94, 32), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QColor(38, 166, 91, hovered ? 110 : 45));
    painter.drawRect(square);
    painter.restore();
}

} // namespace Corva::CadCommandUi

namespace Corva::HoverHaloRing {

namespace {

// The device's size in the painter's device-independent pixels: images and pixmaps report
// physical pixels, widgets logical ones.
QRectF deviceBounds(const QPaintDevice& device)
{
    double width = device.width();
    double height = device.height();
    if (device.devType() == QInternal::Image || device.devType() == QInternal::Pixmap) {
        const double ratio = std::max(device.devicePixelRatioF(), 1.0);
        width /= ratio;
        height /= ratio;
    }
    return QRectF(0.0, 0.0, width, height);
}

} // namespace

void Layer::paint(QPainter& painter, const Spec& spec)
{
    if ((spec.shape.isEmpty() && spec.cutout.isEmpty()) || painter.device() == nullptr)
        return;
    const QTransform transform = painter.worldTransform();
    const QPainterPath mappedShape = transform.map(spec.shape);
    const QPainterPath mappedCutout = spec.cutout.isEmpty() ? QPainterPath() : transform.map(spec.cutout);

    const double ring = spec.ringWidth > 0.0 ? spec.ringWidth : std::max(std::max(spec.strokeWidth, 0.0) + 5.0, 7.0);
    const double erase = spec.strokeWidth > 0.0 ? std::max(spec.strokeWidth, 1.0) + std::max(spec.clearance, 0.0) : 0.0;

    const double margin = ring / 2.0 + 2.0;
    QRectF area = mappedShape.controlPointRect().adjusted(-margin, -margin, margin, margin);
    area &= deviceBounds(*painter.device());
    if (painter.hasClipping())
        area &= transform.mapRect(painter.clipBoundingRect());
    const QRect aligned = area.toAlignedRect();
    if (aligned.isEmpty())
        return;
    const double ratio = std::max(painter.device()->devicePixelRatioF(), 1.0);

    const bool hit = !image.isNull() && aligned == deviceRect && std::abs(ratio - devicePixelRatio) < 1e-6
                     && spec.color == color && spec.fill == fill && std::abs(ring - ringWidth) < 1e-9
                     && std::abs(erase - eraseWidth) < 1e-9 && mappedShape == shape && mappedCutout == cutout;
    if (!hit) {
        const QSize pixels(std::max(1, int(std::lround(aligned.width() * ratio))),
                           std::max(1, int(std::lround(aligned.height() * ratio))));
        if (image.size() != pixels)
            image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(-aligned.topLeft());
        p.setPen(QPen(spec.color, ring, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(spec.fill.isValid() ? QBrush(spec.fill) : QBrush(Qt::NoBrush));
        p.drawPath(mappedShape);
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        if (erase > 0.0) {
            p.setPen(QPen(Qt::black, erase, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(mappedShape);
        }
        if (!mappedCutout.isEmpty()) {
            p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            p.setBrush(Qt::black);
            p.drawPath(mappedCutout);
        }
        p.end();
        deviceRect = aligned;
        devicePixelRatio = ratio;
        color = spec.color;
        fill = spec.fill;
        ringWidth = ring;
        eraseWidth = erase;
        shape = mappedShape;
        cutout = mappedCutout;
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(deviceRect.topLeft()), image);
    painter.restore();
}

} // namespace Corva::HoverHaloRing
