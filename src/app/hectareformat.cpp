#include "app/hectareformat.h"

#include <algorithm>
#include <cmath>

namespace Corva {

QString formatOnlyHectaresLikePython(double squareMetres, const FormatConfig& formats)
{
    if (formats.formato_hectarea == QLatin1String("mixto")) {
        if (!std::isfinite(squareMetres)) {
            return QStringLiteral("0 Ha");
        }
        // std::rint rounds half to even in the default rounding mode. Whole square metres of
        // any real parcel fit a 64-bit integer exactly.
        const double whole = std::rint(std::max(squareMetres, 0.0));
        const auto total = static_cast<long long>(std::min(whole, 9.0e15));
        const long long hectares = total / 10000;
        const long long rest = total % 10000;
        if (rest >= 1) {
            return QStringLiteral("%1 Ha + %2 m²").arg(hectares).arg(rest);
        }
        return QStringLiteral("%1 Ha").arg(hectares);
    }
    return QStringLiteral("%1 ha").arg(
        QString::number(squareMetres / 10000.0, 'f', std::clamp(formats.decimales_hectarea, 0, 6)));
}

} // namespace Corva
