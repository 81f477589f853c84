#include "app/tooltipcardwidget.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace Corva::Ui {

namespace {

constexpr double kArrowRoom = 8.0;
constexpr double kArrowHalfWidth = 8.0;
constexpr double kArrowInset = 18.0;

QRectF bodyRect(const QSize& size, TooltipArrow arrow)
{
    const double t = arrow == TooltipArrow::Up ? kArrowRoom : 0.0;
    const double b = arrow == TooltipArrow::Down ? kArrowRoom : 0.0;
    return QRectF(0.5, t + 0.5, size.width() - 1.0, size.height() - 1.0 - t - b);
}

} // namespace

TooltipCardWidget::TooltipCardWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{}

TooltipCardWidget::~TooltipCardWidget() = default;

double TooltipCardWidget::arrowTipX(const QSize& size, int offset)
{
    const QRectF body = bodyRect(size, TooltipArrow::Up);
    double x = std::min<double>(offset, body.right() - kArrowInset);
    x = std::max(x, body.left() + kArrowInset);
    return x;
}

QPainterPath TooltipCardWidget::cardShape(const QSize& size, TooltipArrow arrow, int offset)
{
    const QRectF body = bodyRect(size, arrow);
    QPainterPath path;
    path.addRoundedRect(body, 10.0, 10.0, Qt::AbsoluteSize);
    const double x = arrowTipX(size, offset);
    QPainterPath triangle;
    if (arrow == TooltipArrow::Up) {
        triangle.moveTo(x - kArrowHalfWidth, body.top() + 1.0);
        triangle.lineTo(x, body.top() - kArrowRoom + 0.5);
        triangle.lineTo(x + kArrowHalfWidth, body.top() + 1.0);
    } else {
        triangle.moveTo(x - kArrowHalfWidth, body.bottom() - 1.0);
        triangle.lineTo(x, body.bottom() + kArrowRoom - 0.5);
        triangle.lineTo(x + kArrowHalfWidth, body.bottom() - 1.0);
    }
    triangle.closeSubpath();
    return path.united(triangle);
}

void TooltipCardWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0.0, 0.0, 0.0, height());
    gradient.setColorAt(0.0, QColor(0x2A, 0x63, 0x32));
    gradient.setColorAt(0.08, QColor(0x25, 0x59, 0x2B));
    gradient.setColorAt(0.92, QColor(0x1F, 0x4B, 0x24));
    gradient.setColorAt(1.0, QColor(0x19, 0x3E, 0x1E));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(cardShape(size(), arrow, arrowOffset));
}

} // namespace Corva::Ui
