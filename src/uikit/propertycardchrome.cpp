#include "uikit/propertycardchrome.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace Corva {

PropertyCardChrome::PropertyCardChrome(QObject* parent) : QObject(parent) {}

bool PropertyCardChrome::eventFilter(QObject* watched, QEvent* event)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Paint) {
        QPainter painter(dialog);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(QPen(QColor(27, 84, 32, 36), 1.0));
        painter.drawRoundedRect(QRectF(dialog->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && dialog->windowHandle() &&
            !dialog->testAttribute(Qt::WA_WState_Hidden)) {
            dialog->windowHandle()->startSystemMove();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Corva
