#include "model/entities/dimension/dimensionformat.h"

#include <algorithm>
#include <cmath>

namespace Corva {

QString formatDimensionMeasurement(double value, const DimensionTextUnits& units, int decimals)
{
    const double scale = (std::isfinite(units.measurement_scale) && units.measurement_scale > 0.0)
                             ? units.measurement_scale
                             : 1.0;
    double v = value * scale;
    if (std::isfinite(units.round_off) && units.round_off > 0.0) {
        const double steps = std::round(v / units.round_off);
        if (std::isfinite(steps))
            v = steps * units.round_off;
    }
    if (!std::isfinite(v))
        return {};
    const int d = std::clamp(units.unit_decimals >= 0 ? units.unit_decimals : decimals, 0, 8);
    QString text = QString::number(v, 'f', d);
    if (text.startsWith(u'-') && text.count(u'0') + text.count(u'.') == text.size() - 1)
        text.remove(0, 1); // "-0.00" after rounding
    if (units.suppress_trailing_zeros && text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (units.suppress_leading_zeros) {
        if (text.startsWith(QLatin1StringView("0.")))
            text.remove(0, 1);
        else if (text.startsWith(QLatin1StringView("-0.")))
            text.remove(1, 1);
    }
    if (!units.decimal_separator.isEmpty() && units.decimal_separator != QLatin1StringView("."))
        text.replace(u'.', units.decimal_separator);
    return units.prefix + text + units.suffix;
}

} // namespace Corva
