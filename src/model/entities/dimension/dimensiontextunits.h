#pragma once

#include <QString>

namespace Corva {

// Text font and colour, vertical placement and number format of a dimension or style.
// Member names are the keys of the project file (stored among the owner's own keys).
struct DimensionTextUnits
{
    QString text_font = QStringLiteral("Arial");
    QString text_color = QStringLiteral("BYBLOCK");
    // 0 = centred on the dimension line.
    int text_vertical = 0;
    // -1 = the program's distance decimals; else 0..8.
    int unit_decimals = -1;
    QString decimal_separator = QStringLiteral(".");
    QString prefix;
    QString suffix;
    // 0 = no rounding.
    double round_off = 0.0;
    double measurement_scale = 1.0;
    bool suppress_leading_zeros = false;
    bool suppress_trailing_zeros = false;

    friend bool operator==(const DimensionTextUnits&, const DimensionTextUnits&) = default;
};

} // namespace Corva
