#include "model/entities/dimension/dimensionmeasurementformat.h"

#include <algorithm>
#include <cmath>

namespace Corva {

QString formatDimensionMeasurement(double value, const DimensionTextUnits& units, int defaultDecimals)
{
    double v = value;
    if (std::isfinite(units.measurement_scale) && units.measurement_scale > 0.0)
        v *= units.measurement_scale;
    if (std::isfinite(units.round_off) && units.round_off > 0.0) {
        const double steps = std::round(v / units.round_off);
        if (std::isfinite(steps))
            v = steps * units.round_off;
    }
    // A length that is not finite has no readable text; writing "nan" or "inf" into a drawing
    // would only be noise.
    if (!std::isfinite(v))
        return {};
    const int decimals = std::clamp(units.unit_decimals < 0 ? defaultDecimals : units.unit_decimals, 0, 12);
    QString text = QString::number(v, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) + text.count(QLatin1Char('.')) == text.size() - 1)
        text.remove(0, 1);  // "-0.00" reads as "0.00"
    if (units.suppress_trailing_zeros && text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (units.suppress_leading_zeros) {
        if (text.startsWith(QLatin1String("0.")))
            text.remove(0, 1);
        else if (text.startsWith(QLatin1String("-0.")))
            text.remove(1, 1);
    }
    if (units.decimal_separator == QLatin1String(","))
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return units.prefix + text + units.suffix;
}

} // namespace Corva
