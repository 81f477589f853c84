#include "canvas/overlay/popupanchorline.h"

#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace Corva {

std::optional<QRect> popupAnchorLineRect(const QPoint& anchor, const QPoint& menuPos, const QSize& menuSize)
{
    const int edge = menuPos.x() < anchor.x() ? menuPos.x() + menuSize.width() : menuPos.x();
    const int gap = std::abs(edge - anchor.x());
    if (gap < 4)
        return std::nullopt;
    const int left = std::min(anchor.x(), edge);
    return QRect(QPoint(left + 2, anchor.y()), QPoint(left + std::max(gap, 5) - 3, anchor.y()));
}

bool popupBridgeContains(const QRect& menuGeometry, const QPoint& anchor, const QPoint& cursor)
{
    if (anchor.isNull())
        return false;
    if (menuGeometry.adjusted(-2, -2, 2, 2).contains(cursor))
        return true;
    const int middle = (menuGeometry.left() + menuGeometry.right()) / 2;
    const int edge = anchor.x() > middle ? menuGeometry.right() : menuGeometry.left();
    const QRect corridor(QPoint(std::min(anchor.x(), edge) - 4, anchor.y() - 18),
                         QPoint(std::max(anchor.x(), edge) + 4, anchor.y() + 18));
    return corridor.contains(cursor);
}

void showPopupAnchorLine(QMenu* menu, const QPoint& anchor, const QPoint& menuPos, const QSize& menuSize)
{
    if (!menu)
        return;
    const std::optional<QRect> rect = popupAnchorLineRect(anchor, menuPos, menuSize);
    if (!rect)
        return;
    auto* line = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                          | Qt::NoDropShadowWindowHint);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setAttribute(Qt::WA_ShowWithoutActivating);
    line->setObjectName(QStringLiteral("popupAnchorLine"));
    line->setStyleSheet(QStringLiteral("background:#5D737D; border:0px;"));
    line->setGeometry(*rect);
    QObject::connect(menu, &QMenu::aboutToHide, line, &QObject::deleteLater);
    line->show();
    line->raise();
}

void startPopupAutoCloseGuard(QMenu* menu, const QPoint& anchor)
{
    if (!menu)
        return;
    auto* timer = new QTimer(menu);
    timer->setInterval(60);
    QObject::connect(menu, &QMenu::aboutToHide, timer, &QTimer::stop);
    QObject::connect(timer, &QTimer::timeout, menu, [menu, timer, anchor] {
        if (!menu->isVisible()) {
            timer->stop();
            return;
        }
        if (!cursorInsidePopupBridge(menu, anchor, QCursor::pos()))
            menu->close();
    });
    timer->start();
}

bool cursorInsidePopupBridge(const QMenu* menu, const QPoint& anchor, const QPoint& cursor)
{
    return menu && popupBridgeContains(menu->geometry(), anchor, cursor);
}

} // namespace Corva
