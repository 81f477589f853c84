#pragma once

#include "app/tooltipspec.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <optional>

namespace Corva {

// The application-wide tooltip filter: shows every tooltip (widgets, item views, menu
// actions) as the application's card window after its own delays, and gives actions and
// buttons without a useful tooltip one generated from their caption. Any click, key, wheel
// turn, focus loss, deactivation or leave hides the card and cancels pending tips.
class CorvantisTooltipFilter : public QObject
{
    Q_OBJECT
public:
    explicit CorvantisTooltipFilter(QObject* parent = nullptr);
    ~CorvantisTooltipFilter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    void scheduleWidgetTip(QWidget* widget, const QString& text, const QPoint& globalPos);
    void showPendingWidgetTip();
    void cancelWidgetTip();
    void scheduleMenuTip(QMenu* menu, QAction* action);
    void showPendingMenuTip();
    void cancelMenuTip();
    void showTip(const QString& text, const QPoint& anchor, QWidget* owner);
    void ensureTip();

    void prepareMenuTooltips(QMenu* menu);
    void prepareWidgetActionTooltips(QWidget* widget);
    QString resolvedWidgetToolTip(QWidget* widget);
    QString fallbackWidgetToolTip(QWidget* widget);
    void ensureActionToolTip(QMenu* menu, QAction* action);
    void ensureButtonToolTip(QWidget* widget);
    static bool actionNeedsFallbackToolTip(const QAction* action);
    static QString cleanActionText(const QString& text);

    // Where a card of `size` goes for `anchor`, kept 6 pixels inside `screenArea` (when
    // known); above the anchor with the arrow down when it would leave at the bottom.
    struct Placement
    {
        QPoint position;
        Ui::TooltipArrow arrow = Ui::TooltipArrow::Up;
    };
    static Placement placeTip(const QPoint& anchor, const QSize& size,
                              const std::optional<QRect>& screenArea);
    // The delay of a tip request: 150 ms after a quiet spell, else the style's wake-up delay
    // kept within 450..1200 ms (700 without a usable hint).
    static int tipDelay(bool recent, const QWidget* widget);

    // State, for the program's own checks.
    QWidget* tipWindow() const { return m_tipWindow; }
    QLabel* tipLabel() const { return m_tipLabel; }
    QWidget* tipOwner() const { return m_tipOwner; }
    bool isWidgetTipPending() const { return m_widgetTipTimer.isActive(); }
    int widgetTipInterval() const { return m_widgetTipTimer.interval(); }
    bool isMenuTipPending() const { return m_menuTipTimer.isActive(); }
    int menuTipInterval() const { return m_menuTipTimer.interval(); }

private:
    void prepareMenuTooltipsAt(QMenu* menu, int depth);

    QPointer<QWidget> m_tipWindow;
    QPointer<QLabel> m_tipLabel;
    QPointer<QWidget> m_tipOwner;
    QTimer m_menuTipTimer;
    QPointer<QMenu> m_pendingMenu;
    QPointer<QAction> m_pendingAction;
    QTimer m_widgetTipTimer;
    QPointer<QWidget> m_pendingWidget;
    QString m_pendingWidgetText;
    QPoint m_pendingWidgetPos;
    QElapsedTimer m_lastWidgetTipRequest;
};

} // namespace Corva
