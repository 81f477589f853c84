#pragma once

#include "app/tooltipspec.h"

#include <QPainterPath>
#include <QWidget>

namespace Corva::Ui {

// The tooltip card window: a rounded dark-green gradient body with a small arrow on the top
// or bottom edge pointing at the spot the tip belongs to.
class TooltipCardWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TooltipCardWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TooltipCardWidget() override;

    TooltipArrow arrow = TooltipArrow::Up;
    int arrowOffset = 26; // x of the arrow's tip in window pixels

    // The x at which the arrow is drawn: the offset kept 18 pixels inside the body.
    static double arrowTipX(const QSize& size, int offset);
    // The card outline (body plus arrow) for a window of `size`.
    static QPainterPath cardShape(const QSize& size, TooltipArrow arrow, int offset);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Corva::Ui
