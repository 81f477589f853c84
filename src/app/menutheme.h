#pragma once

#include <QString>

class QApplication;
class QComboBox;
class QMenu;

namespace Corva {

// The context-menu theme; one process-wide value read by menu style sheets, menu icons and
// message cards.
enum class MenuTheme : int {
    Blanco = 0, // white menus, dark green text (default)
    Oscuro = 1, // dark menus, light text
    Verde = 2,  // green gradient menus, white text
};

inline constexpr const char* kMenuThemeProperty = "cvMenuStyleTheme";
inline constexpr const char* kMenuStyleApplyingProperty = "cvMenuStyleApplying";
inline constexpr const char* kMenuSuppressNativeFrameProperty = "cvMenuSuppressNativeFrame";
inline constexpr const char* kPopupSuppressNativeFrameProperty = "cvPopupSuppressNativeFrame";
inline constexpr const char* kComboPopupChromeProperty = "cvComboPopupChrome";

namespace MenuIconDetail {
// GUI thread only, like every menu.
inline MenuTheme menuThemeStorage = MenuTheme::Blanco;
} // namespace MenuIconDetail

inline MenuTheme currentMenuTheme()
{
    return MenuIconDetail::menuThemeStorage;
}

// "verde" → Verde, "oscuro" → Oscuro (trimmed, any case); anything else Blanco.
MenuTheme menuThemeFromKey(const QString& key);

// Sets the theme and restyles every menu that applyMenuStyleC styled before.
void setMenuTheme(MenuTheme theme);

// The menu style sheet of a theme.
QString menuStyleQss(MenuTheme theme);

// Styles one menu with the current theme; with `suppressNativeFrame` the platform frame and
// shadow give way to the rounded translucent look.
void applyMenuStyleC(QMenu* menu, bool suppressNativeFrame);
void applyMenuPopupChrome(QMenu* menu, bool suppressNativeFrame);
// Makes a combo box's popup container frameless and translucent (once).
void applyComboPopupChrome(QComboBox* combo);

// Installs, once per process, the filter that themes every menu and combo popup when it is
// polished.
void installMenuStyleC(QApplication* app);

} // namespace Corva
