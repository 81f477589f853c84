#include "app/corvantistooltipfilter.h"

#include "app/tooltiputils.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace Corva {

namespace {

constexpr int kQuietSpellMs = 2500;
constexpr int kMaxMenuDepth = 32;

// Generated texts belong to the "QObject" translation context.
QString qobjectTr(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

CorvantisTooltipFilter::CorvantisTooltipFilter(QObject* parent) : QObject(parent)
{
    m_menuTipTimer.setSingleShot(true);
    m_widgetTipTimer.setSingleShot(true);
    connect(&m_menuTipTimer, &QTimer::timeout, this, &CorvantisTooltipFilter::showPendingMenuTip);
    connect(&m_widgetTipTimer, &QTimer::timeout, this,
            &CorvantisTooltipFilter::showPendingWidgetTip);
    // The card is a top-level widget without parent; it must go while the application object
    // is still whole, not when the filter dies among the application's children.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            delete m_tipWindow.data();
            m_tipLabel.clear();
            m_tipOwner.clear();
        });
    }
}

CorvantisTooltipFilter::~CorvantisTooltipFilter()
{
    // The card has no parent: it goes with the filter that made it.
    delete m_tipWindow.data();
}

bool CorvantisTooltipFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::FocusOut:
    case QEvent::Leave:
    case QEvent::WindowDeactivate:
    case QEvent::Wheel:
        cancelMenuTip();
        cancelWidgetTip();
        return false;
    case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            prepareMenuTooltips(menu);
        } else if (auto* widget = qobject_cast<QWidget*>(watched)) {
            prepareWidgetActionTooltips(widget);
        }
        return false;
    case QEvent::ToolTip: {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* help = static_cast<QHelpEvent*>(event);
        QString text = widget ? resolvedWidgetToolTip(widget) : QString();
        if (widget && text.trimmed().isEmpty()) {
            auto* view = qobject_cast<QAbstractItemView*>(widget->parentWidget());
            if (view && view->viewport() == widget && view->model()) {
                const QModelIndex index = view->indexAt(help->pos());
                if (index.row() >= 0 && index.column() >= 0) {
                    text = view->model()->data(index, Qt::ToolTipRole).toString();
                }
            }
        }
        if (widget && !text.trimmed().isEmpty()) {
            scheduleWidgetTip(widget, text, help->globalPos());
            return true;
        }
        cancelWidgetTip();
        return false;
    }
    default:
        return false;
    }
}

int CorvantisTooltipFilter::tipDelay(bool recent, const QWidget* widget)
{
    if (!recent) {
        return 150;
    }
    const QStyle* style = widget ? widget->style() : nullptr;
    if (!style) {
        return 700;
    }
    const int hint = style->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, widget);
    if (hint < 1) {
        return 700;
    }
    return std::clamp(hint, 450, 1200);
}

void CorvantisTooltipFilter::scheduleWidgetTip(QWidget* widget, const QString& text,
                                               const QPoint& globalPos)
{
    const bool recent =
        m_lastWidgetTipRequest.isValid() && m_lastWidgetTipRequest.elapsed() < kQuietSpellMs;
    m_lastWidgetTipRequest.start();
    if (!widget || text.trimmed().isEmpty()) {
        cancelWidgetTip();
        return;
    }
    if (m_tipWindow && m_tipWindow->isVisible() && m_tipOwner == widget) {
        showTip(text, globalPos, widget);
        return;
    }
    if (m_tipWindow) {
        m_tipWindow->hide();
    }
    m_tipOwner.clear();
    m_pendingWidget = widget;
    m_pendingWidgetText = text;
    m_pendingWidgetPos = globalPos;
    m_widgetTipTimer.start(tipDelay(recent, widget));
}

void CorvantisTooltipFilter::showPendingWidgetTip()
{
    QWidget* widget = m_pendingWidget;
    if (!widget || !widget->isVisible() || m_pendingWidgetText.trimmed().isEmpty()) {
        return;
    }
    if (!widget->rect().contains(widget->mapFromGlobal(QCursor::pos()))) {
        return;
    }
    showTip(m_pendingWidgetText, m_pendingWidgetPos, widget);
}

void CorvantisTooltipFilter::cancelWidgetTip()
{
    m_widgetTipTimer.stop();
    m_pendingWidget.clear();
    m_pendingWidgetText.clear();
    if (m_tipWindow) {
        m_tipWindow->hide();
    }
    m_tipOwner.clear();
}

void CorvantisTooltipFilter::scheduleMenuTip(QMenu* menu, QAction* action)
{
    m_menuTipTimer.stop();
    m_pendingMenu = menu;
    m_pendingAction = action;
    if (m_tipWindow) {
        m_tipWindow->hide();
    }
    m_tipOwner.clear();
    if (!menu || !action || action->isSeparator()) {
        m_pendingMenu.clear();
        m_pendingAction.clear();
        return;
    }
    ensureActionToolTip(menu, action);
    if (action->toolTip().trimmed().isEmpty()) {
        m_pendingMenu.clear();
        m_pendingAction.clear();
        return;
    }
    m_menuTipTimer.start(tipDelay(true, menu));
}

void CorvantisTooltipFilter::showPendingMenuTip()
{
    QMenu* menu = m_pendingMenu;
    QAction* action = m_pendingAction;
    if (menu && action && !action->isSeparator() && menu->isVisible()) {
        if (menu->activeAction() != action) {
            return;
        }
        const QString text = Ui::refreshedRichToolTip(action, action->toolTip()).trimmed();
        if (!text.isEmpty()) {
            const QRect rect = menu->actionGeometry(action);
            const QPoint anchor = rect.isValid()
                                      ? menu->mapToGlobal(QPoint(rect.right(), rect.center().y()))
                                      : QCursor::pos();
            showTip(text, anchor, menu);
            return;
        }
    }
    if (m_tipWindow) {
        m_tipWindow->hide();
    }
    m_tipOwner.clear();
}

void CorvantisTooltipFilter::cancelMenuTip()
{
    m_menuTipTimer.stop();
    m_pendingMenu.clear();
    m_pendingAction.clear();
    if (m_tipWindow) {
        m_tipWindow->hide();
    }
    m_tipOwner.clear();
}

CorvantisTooltipFilter::Placement
CorvantisTooltipFilter::placeTip(const QPoint& anchor, const QSize& size,
                                 const std::optional<QRect>& screenArea)
{
    Placement p;
    int x = anchor.x() - 26;
    int y = anchor.y() + 12;
    if (screenArea) {
        const QRect& area = *screenArea;
        const int right = area.x() + area.width();
        const int bottom = area.y() + area.height();
        if (x + size.width() > right - 6) {
            x = right - 6 - size.width();
        }
        x = std::max(x, area.x() + 6);
        if (y + size.height() > bottom - 6) {
            y = std::max(area.y() + 6, anchor.y() - size.height() - 10);
            p.arrow = Ui::TooltipArrow::Down;
        }
    }
    p.position = QPoint(x, y);
    return p;
}

void CorvantisTooltipFilter::showTip(const QString& text, const QPoint& anchor, QWidget* owner)
{
    ensureTip();
    if (!m_tipWindow || !m_tipLabel) {
        return;
    }
    m_tipOwner = owner;
    m_tipLabel->setTextFormat(Qt::mightBeRichText(text) ? Qt::RichText : Qt::PlainText);
    m_tipLabel->setText(text);
    m_tipLabel->adjustSize();
    m_tipWindow->adjustSize();
    const QSize size = m_tipWindow->sizeHint();
    std::optional<QRect> area;
    if (QScreen* screen = QGuiApplication::screenAt(anchor)) {
        area = screen->availableGeometry();
    }
    const Placement placement = placeTip(anchor, size, area);
    Ui::setTooltipWindowArrow(m_tipWindow, placement.arrow, anchor.x() - placement.position.x());
    m_tipWindow->move(placement.position);
    m_tipWindow->show();
    m_tipWindow->raise();
}

void CorvantisTooltipFilter::ensureTip()
{
    if (m_tipWindow && m_tipLabel) {
        return;
    }
    delete m_tipWindow.data();
    QLabel* label = nullptr;
    m_tipWindow = Ui::createTooltipWindow(&label);
    m_tipLabel = label;
}

void CorvantisTooltipFilter::prepareMenuTooltips(QMenu* menu)
{
    prepareMenuTooltipsAt(menu, 0);
}

void CorvantisTooltipFilter::prepareMenuTooltipsAt(QMenu* menu, int depth)
{
    if (!menu || depth > kMaxMenuDepth) {
        return;
    }
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        ensureActionToolTip(menu, action);
        if (QMenu* submenu = action->menu()) {
            if (submenu != menu) {
                prepareMenuTooltipsAt(submenu, depth + 1);
            }
        }
    }
    if (menu->property("_cxTooltipSignals").toBool()) {
        return;
    }
    menu->setProperty("_cxTooltipSignals", true);
    QPointer<QMenu> guarded(menu);
    connect(menu, &QMenu::hovered, this, [this, guarded](QAction* action) {
        if (action && !action->isSeparator()) {
            scheduleMenuTip(guarded, action);
        } else {
            cancelMenuTip();
        }
    });
    connect(menu, &QMenu::aboutToHide, this, &CorvantisTooltipFilter::cancelMenuTip);
}

void CorvantisTooltipFilter::prepareWidgetActionTooltips(QWidget* widget)
{
    if (!widget) {
        return;
    }
    const QList<QAction*> actions = widget->actions();
    for (QAction* action : actions) {
        ensureActionToolTip(nullptr, action);
    }
    ensureButtonToolTip(widget);
    const QList<QAbstractButton*> buttons = widget->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        ensureButtonToolTip(button);
    }
}

QString CorvantisTooltipFilter::resolvedWidgetToolTip(QWidget* widget)
{
    if (!widget) {
        return QString();
    }
    const QString own = widget->toolTip().trimmed();
    if (!own.isEmpty()) {
        return Ui::refreshedRichToolTip(widget, own);
    }
    return fallbackWidgetToolTip(widget);
}

QString CorvantisTooltipFilter::fallbackWidgetToolTip(QWidget* widget)
{
    if (!widget) {
        return QString();
    }
    ensureButtonToolTip(widget);
    return widget->toolTip().trimmed();
}

QString CorvantisTooltipFilter::cleanActionText(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    t.remove(QStringLiteral("..."));
    t.remove(QChar(0x2026));
    return t.simplified();
}

bool CorvantisTooltipFilter::actionNeedsFallbackToolTip(const QAction* action)
{
    if (!action || action->isSeparator()) {
        return false;
    }
    const QString text = cleanActionText(action->text());
    if (text.isEmpty()) {
        return false;
    }
    const QString tip = action->toolTip().trimmed();
    if (tip.isEmpty()) {
        return true;
    }
    if (Qt::mightBeRichText(tip)) {
        return false;
    }
    return cleanActionText(tip) == text;
}

void CorvantisTooltipFilter::ensureActionToolTip(QMenu* menu, QAction* action)
{
    if (!actionNeedsFallbackToolTip(action)) {
        return;
    }
    const QString text = cleanActionText(action->text());
    const QString menuTitle = menu ? cleanActionText(menu->title()) : QString();
    Ui::TooltipSpec tip;
    tip.title = text;
    tip.shortcut = action->shortcut().toString(QKeySequence::NativeText);
    if (action->menu()) {
        tip.whatItDoes = qobjectTr("Abre un grupo de opciones relacionadas con %1.").arg(text);
        tip.howToApply =
            menuTitle.isEmpty()
                ? qobjectTr("Pase al submenú para elegir una acción específica.")
                : qobjectTr("Pase al submenú desde %1 y elija la acción que corresponde al trabajo "
                            "actual.")
                      .arg(menuTitle);
        tip.result = qobjectTr("Se muestran acciones adicionales sin ejecutar cambios todavía.");
    } else if (action->isEnabled()) {
        tip.whatItDoes = qobjectTr("Ejecuta la opción %1 en el contexto actual.").arg(text);
        tip.howToApply =
            menuTitle.isEmpty()
                ? qobjectTr(
                      "Seleccione esta opción para aplicar la acción al elemento o vista activa.")
                : qobjectTr(
                      "Seleccione esta opción desde %1 para aplicarla al elemento o vista activa.")
                      .arg(menuTitle);
        tip.result = qobjectTr("Corvantis aplica la acción usando la selección y datos actuales.");
    } else {
        tip.whatItDoes =
            qobjectTr("Muestra información del contexto actual o una acción que no está "
                      "disponible ahora.");
        tip.howToApply =
            qobjectTr("Revise la selección, el modo activo o los datos requeridos antes "
                      "de intentar usar esta opción.");
        tip.condition = qobjectTr("No disponible en el estado actual.");
    }
    if (!menuTitle.isEmpty()) {
        tip.note = qobjectTr("Menú: %1.").arg(menuTitle);
    }
    Ui::setRichToolTip(action, tip);
    action->setProperty("_cxAutoTooltip", true);
}

void CorvantisTooltipFilter::ensureButtonToolTip(QWidget* widget)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button) {
        return;
    }
    const QString own = button->toolTip().trimmed();
    if (Qt::mightBeRichText(own)) {
        return;
    }
    auto* toolButton = qobject_cast<QToolButton*>(button);
    if (QAction* action = toolButton ? toolButton->defaultAction() : nullptr) {
        ensureActionToolTip(nullptr, action);
        const QString actionTip = action->toolTip().trimmed();
        if (!actionTip.isEmpty()) {
            const QString actionText = cleanActionText(action->text());
            if (!own.isEmpty() && cleanActionText(own) != actionText) {
                return;
            }
            button->setToolTip(actionTip);
            button->setProperty(Ui::kTipSpecProperty, action->property(Ui::kTipSpecProperty));
            button->setWhatsThis(action->whatsThis());
            if (button->accessibleName().trimmed().isEmpty()) {
                button->setAccessibleName(actionText);
            }
            Ui::TooltipSpec description;
            description.title = actionText;
            description.whatItDoes = action->statusTip();
            button->setAccessibleDescription(Ui::plainToolTip(description));
            return;
        }
    }
    QString caption = cleanActionText(button->text());
    if (caption.isEmpty()) {
        caption = cleanActionText(button->accessibleName());
    }
    if (caption.isEmpty()) {
        return;
    }
    // A plain tooltip of the button's own that says more than its caption stays.
    if (!own.isEmpty() && cleanActionText(own) != caption) {
        return;
    }
    Ui::TooltipSpec tip;
    tip.title = caption;
    if (button->isCheckable()) {
        tip.whatItDoes = qobjectTr("Activa o desactiva %1.").arg(caption);
        tip.howToApply = qobjectTr("Haga clic para cambiar el estado del control según el trabajo "
                                   "actual.");
        tip.result = qobjectTr("El estado del control se aplica inmediatamente a la vista o "
                               "herramienta relacionada.");
    } else {
        tip.whatItDoes = qobjectTr("Ejecuta la acción %1.").arg(caption);
        tip.howToApply = qobjectTr("Haga clic para aplicar la acción al contexto actual.");
        tip.result = qobjectTr("Corvantis ejecuta la operación asociada al botón.");
    }
    if (!button->isEnabled()) {
        tip.condition = qobjectTr("No disponible en el estado actual.");
    }
    Ui::setRichToolTip(static_cast<QWidget*>(button), tip);
    button->setProperty("_cxAutoTooltip", true);
}

} // namespace Corva
