#include "app/menustylecapplier.h"

#include "app/menutheme.h"

#include <QComboBox>
#include <QEvent>
#include <QMenu>

namespace Corva {

MenuStyleCApplier::MenuStyleCApplier(QObject* parent) : QObject(parent) {}

MenuStyleCApplier::~MenuStyleCApplier() = default;

bool MenuStyleCApplier::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Polish) {
        return false;
    }
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
        if (!menu->styleSheet().isEmpty()) {
            if (!menu->property(kMenuSuppressNativeFrameProperty).isValid()) {
                applyMenuPopupChrome(menu, true);
            }
        } else {
            applyMenuStyleC(menu, false);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(watched)) {
        if (!combo->property(kComboPopupChromeProperty).toBool()) {
            combo->setProperty(kComboPopupChromeProperty, true);
            applyComboPopupChrome(combo);
        }
    }
    return false;
}

} // namespace Corva
