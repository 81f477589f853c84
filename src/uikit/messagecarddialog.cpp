#include "uikit/messagecarddialog.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace Corva {

MessageCardDialog::MessageCardDialog(QWidget* parent, MenuTheme theme)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_theme(theme)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

MessageCardDialog::~MessageCardDialog() = default;

void MessageCardDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void MessageCardDialog::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0.5, 0.5, width() - 1.0, height() - 1.0);
    QBrush fill;
    QColor outline;
    switch (m_theme) {
    case MenuTheme::Oscuro:
        fill = QColor(QStringLiteral("#24312A"));
        outline = QColor(255, 255, 255, 26);
        break;
    case MenuTheme::Verde: {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(QStringLiteral("#4CAF50")));
        gradient.setColorAt(0.08, QColor(QStringLiteral("#43A047")));
        gradient.setColorAt(0.92, QColor(QStringLiteral("#388E3C")));
        gradient.setColorAt(1, QColor(QStringLiteral("#2E7D32")));
        fill = gradient;
        outline = QColor(255, 255, 255, 56);
        break;
    }
    case MenuTheme::Blanco:
    default:
        fill = QColor(Qt::white);
        outline = QColor(27, 84, 32, 36);
        break;
    }
    painter.setBrush(fill);
    painter.setPen(QPen(outline, 1.0, Qt::SolidLine));
    painter.drawRoundedRect(card, 14, 14, Qt::AbsoluteSize);
}

} // namespace Corva
