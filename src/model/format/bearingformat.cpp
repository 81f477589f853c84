#include "model/format/bearingformat.h"

#include <cmath>
#include <numbers>

namespace Corva {

QString formatBearingLikePython(const Vec3& from, const Vec3& to, const QString& language)
{
    const double de = to.x - from.x;
    const double dn = to.y - from.y;
    if (std::abs(de) < 1e-10 && std::abs(dn) < 1e-10)
        return QStringLiteral("-");

    // Azimuth from north, clockwise, 0..360.
    double az = std::atan2(de, dn) * 180.0 / std::numbers::pi;
    if (az < 0.0)
        az += 360.0;

    QChar ns;
    QChar ew;
    double angle = 0.0;
    const QChar west = language == QLatin1String("en") ? QLatin1Char('W') : QLatin1Char('O');
    if (az < 90.0) {
        ns = QLatin1Char('N');
        ew = QLatin1Char('E');
        angle = az;
    } else if (az < 180.0) {
        ns = QLatin1Char('S');
        ew = QLatin1Char('E');
        angle = 180.0 - az;
    } else if (az < 270.0) {
        ns = QLatin1Char('S');
        ew = west;
        angle = az - 180.0;
    } else {
        ns = QLatin1Char('N');
        ew = west;
        angle = 360.0 - az;
    }

    long long deg = static_cast<long long>(std::floor(angle));
    const double minutesExact = (angle - double(deg)) * 60.0;
    long long minutes = static_cast<long long>(std::floor(minutesExact));
    double seconds = std::rint((minutesExact - double(minutes)) * 60.0 * 100.0) / 100.0;
    if (seconds >= 60.0) {
        seconds = 0.0;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes = 0;
        ++deg;
    }

    return QStringLiteral("%1 %2°%3'%4\" %5")
        .arg(ns)
        .arg(deg)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 5, 'f', 2, QLatin1Char('0'))
        .arg(ew);
}

} // namespace Corva
