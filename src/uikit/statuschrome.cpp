#include "uikit/statuschrome.h"

#include "uikit/progresssheetfonts.h"

#include <QApplication>

#include <cmath>

namespace Corva::Ui {

QFont StatusChrome::monoFont(double size)
{
    QFont font = QApplication::font();
    font.setFamilies(
        {QStringLiteral("Menlo"), QStringLiteral("Consolas"), QStringLiteral("Courier New")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    const double whole = std::round(size);
    if (std::abs(size - whole) <= 0.01 && whole >= 1.0) {
        font.setPixelSize(int(whole));
    } else {
        const double dpi = Corva::detail::ProgressSheetFonts::screenDpi();
        font.setPointSizeF(size * 72.0 / (dpi > 0.0 ? dpi : 72.0));
    }
    return font;
}

} // namespace Corva::Ui
