#include "app/menutheme.h"

#include "app/menustylecapplier.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QPointer>

namespace Corva {

namespace {

struct MenuColours
{
    const char* background;
    const char* text;
    const char* border;
    const char* selectedBackground;
    const char* selectedText;
    const char* disabledText;
    const char* separator;
    const char* check;
    const char* checkSelected;
};

const MenuColours kColours[] = {
    {"#FFFFFF", "#21332A", "rgba(27, 84, 32, 0.16)", "#E8F5E8", "#113D1D", "rgba(33, 51, 42, 0.45)",
     "rgba(27, 84, 32, 0.10)", ":/icons/menu_check_green.svg", ":/icons/menu_check_green.svg"},
    {"#24312A", "rgba(255, 255, 255, 0.92)", "rgba(255, 255, 255, 0.10)", "#1F8A43", "#FFFFFF",
     "rgba(255, 255, 255, 0.40)", "rgba(255, 255, 255, 0.10)", ":/icons/menu_check_white.svg",
     ":/icons/menu_check_white.svg"},
    {"qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4CAF50, stop:0.08 #43A047, stop:0.92 "
     "#388E3C, stop:1 #2E7D32)",
     "#FFFFFF", "rgba(255, 255, 255, 0.20)", "#FFFFFF", "#1B5420", "rgba(255, 255, 255, 0.45)",
     "rgba(255, 255, 255, 0.22)", ":/icons/menu_check_white.svg", ":/icons/menu_check_green.svg"},
};

QPointer<MenuStyleCApplier>& applierStorage()
{
    static QPointer<MenuStyleCApplier> applier;
    return applier;
}

} // namespace

MenuTheme menuThemeFromKey(const QString& key)
{
    const QString k = key.trimmed().toLower();
    if (k == QLatin1String("verde")) {
        return MenuTheme::Verde;
    }
    if (k == QLatin1String("oscuro")) {
        return MenuTheme::Oscuro;
    }
    return MenuTheme::Blanco;
}

QString menuStyleQss(MenuTheme theme)
{
    int index = static_cast<int>(theme);
    if (index < 0 || index > 2) {
        index = 0;
    }
    const MenuColours& c = kColours[index];
    return QStringLiteral(
               "QMenu {  background-color: %1;  color: %2;  border: 1px solid %3;  "
               "border-radius: 10px;  padding: 5px;  font-size: 13px;}QMenu::item {  padding: 5px "
               "12px 5px 9px;  border-radius: 6px;  background: transparent;}"
               "QMenu::item:selected {  background-color: %4;  color: %5;}"
               "QMenu::item:disabled {  color: %6;}QMenu::separator {  height: 1px;  "
               "background: %7;  margin: 4px 10px 4px 34px;}QMenu::indicator {  width: 14px;  "
               "height: 14px;}QMenu::indicator:checked {  image: url(%8);}"
               "QMenu::indicator:checked:selected {  image: url(%9);}")
        .arg(QLatin1String(c.background), QLatin1String(c.text), QLatin1String(c.border),
             QLatin1String(c.selectedBackground), QLatin1String(c.selectedText),
             QLatin1String(c.disabledText), QLatin1String(c.separator), QLatin1String(c.check),
             QLatin1String(c.checkSelected));
}

void setMenuTheme(MenuTheme theme)
{
    if (theme == MenuIconDetail::menuThemeStorage) {
        return;
    }
    MenuIconDetail::menuThemeStorage = theme;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return;
    }
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu || !menu->property(kMenuThemeProperty).isValid()) {
            continue;
        }
        const QVariant suppress = menu->property(kMenuSuppressNativeFrameProperty);
        applyMenuStyleC(menu, suppress.isValid() ? suppress.toBool() : true);
    }
}

void applyMenuStyleC(QMenu* menu, bool suppressNativeFrame)
{
    if (!menu || menu->property(kMenuStyleApplyingProperty).toBool()) {
        return;
    }
    menu->setProperty(kMenuStyleApplyingProperty, true);
    menu->setStyleSheet(menuStyleQss(currentMenuTheme()));
    menu->setProperty(kMenuThemeProperty, static_cast<int>(currentMenuTheme()));
    applyMenuPopupChrome(menu, suppressNativeFrame);
    menu->setProperty(kMenuStyleApplyingProperty, false);
}

void applyMenuPopupChrome(QMenu* menu, bool suppressNativeFrame)
{
    if (!menu) {
        return;
    }
    menu->setProperty(kMenuSuppressNativeFrameProperty, suppressNativeFrame);
    menu->setAttribute(Qt::WA_TranslucentBackground, true);
    menu->setProperty(kPopupSuppressNativeFrameProperty, suppressNativeFrame);
    if (suppressNativeFrame) {
        const Qt::WindowFlags flags = menu->windowFlags();
        if (!flags.testFlag(Qt::FramelessWindowHint) ||
            !flags.testFlag(Qt::NoDropShadowWindowHint)) {
            menu->setWindowFlags(flags | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        }
    }
}

void applyComboPopupChrome(QComboBox* combo)
{
    if (!combo || !combo->view()) {
        return;
    }
    QAbstractItemView* view = combo->view();
    QWidget* container = view->window();
    if (container == combo->window()) {
        container = nullptr;
        // Bounded by the depth of the widget tree.
        for (QWidget* p = view->parentWidget(); p; p = p->parentWidget()) {
            if (p == combo) {
                return;
            }
            if (p->isWindow()) {
                container = p;
                break;
            }
        }
    }
    if (!container || container == combo || container == combo->window() ||
        container->property(kComboPopupChromeProperty).toBool()) {
        return;
    }
    container->setProperty(kComboPopupChromeProperty, true);
    container->setAutoFillBackground(false);
    container->setContentsMargins(0, 0, 0, 0);
    if (auto* frame = qobject_cast<QFrame*>(container)) {
        frame->setFrameShape(QFrame::NoFrame);
        frame->setLineWidth(0);
        frame->setMidLineWidth(0);
    }
    if (container->styleSheet().isEmpty()) {
        container->setStyleSheet(QStringLiteral(
            "QFrame[cvComboPopupChrome=\"true\"] { background: transparent; border: 0px; "
            "padding: 0px; }"));
    }
    const bool hadNativeWindow = container->testAttribute(Qt::WA_WState_Created);
    container->setAttribute(Qt::WA_TranslucentBackground, true);
    container->setProperty(kPopupSuppressNativeFrameProperty, true);
    const Qt::WindowFlags flags = container->windowFlags();
    if (!flags.testFlag(Qt::FramelessWindowHint) || !flags.testFlag(Qt::NoDropShadowWindowHint)) {
        container->setWindowFlags(flags | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    }
    if (hadNativeWindow && !container->isVisible()) {
        // Recreates the native window so that it picks up the translucent background.
        container->setWindowFlags(container->windowFlags());
    }
}

void installMenuStyleC(QApplication* app)
{
    if (!app || applierStorage()) {
        return;
    }
    auto* applier = new MenuStyleCApplier(app);
    applierStorage() = applier;
    app->installEventFilter(applier);
}

} // namespace Corva
