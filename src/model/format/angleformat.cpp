#include "model/format/angleformat.h"

#include <algorithm>
#include <cmath>

namespace Corva {

double roundHalfEven(double value, int decimals)
{
    const int d = std::max(decimals, 0);
    const double p = std::pow(10.0, d);
    if (!std::isfinite(value) || p == 0.0 || !std::isfinite(p))
        return value;
    return std::rint(value * p) / p;
}

QString formatRoundedFixed(double value, int decimals)
{
    const int d = std::max(decimals, 0);
    return QString::number(roundHalfEven(value, d), 'f', d);
}

QString formatAngleLikePython(double degrees, int secondDecimals)
{
    // A non-finite angle has no degrees, minutes or seconds to show.
    if (!std::isfinite(degrees))
        return QString();
    const int d = std::max(secondDecimals, 0);
    double deg = std::trunc(degrees);
    const double minutesExact = (degrees - deg) * 60.0;
    double minutes = std::trunc(minutesExact);
    double seconds = roundHalfEven((minutesExact - minutes) * 60.0, d);
    if (seconds >= 60.0) {
        seconds = 0.0;
        minutes += 1.0;
    }
    if (minutes >= 60.0) {
        minutes = 0.0;
        deg += 1.0;
    }
    const QString secondsText =
        d < 1 ? QString::number(seconds, 'f', 0) : QString::number(seconds, 'f', d);
    return QStringLiteral("%1°%2'%3\"")
        .arg(QString::number(deg, 'f', 0), QString::number(minutes, 'f', 0), secondsText);
}

} // namespace Corva
