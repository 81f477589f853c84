#pragma once

#include <QPalette>
#include <QString>

namespace Corva {

// The green application palette set on the Fusion style at start-up.
QPalette applicationPalette();

// The dark tooltip colours (#1F2420 background, #F7FFF7 text) in QToolTip's palette.
void applyTooltipPalette();

// The style sheet of every standard widget. It holds no menu rules: the current menu
// theme's sheet is appended at start-up and also set on each menu.
QString baseStyleSheet();

} // namespace Corva
