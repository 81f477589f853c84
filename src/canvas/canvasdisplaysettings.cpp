#include "canvas/canvasdisplaysettings.h"

#include <algorithm>
#include <cmath>

namespace Corva {

double atLeastOrFloor(double v, double floor)
{
    if (std::isnan(v))
        return floor;
    return std::max(v, floor);
}

double normalizeCentralTextHeight(double v)
{
    if (!std::isfinite(v))
        return 0.1;
    return std::max(v, 0.1);
}

int centralCalloutStyleFromId(const QString& id)
{
    const QString s = id.trimmed().toLower();
    if (s == QLatin1String("linea") || s == QLatin1String("leader") || s == QLatin1String("mleader")
        || s == QLatin1String("directriz"))
        return 1;
    return 0;
}

double normalizeCalloutFactor(double v, double lo, double hi, double fallback)
{
    if (!std::isfinite(v) || !(v > 0.0))
        return fallback;
    return std::clamp(v, lo, hi);
}

double normalizeLotLabelRotation(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    if (degrees >= 0.0 && degrees <= 360.0)
        return degrees;
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0)
        r += 360.0;
    return r;
}

QString normalizeSurveyPointLabelType(const QString& type)
{
    const QString t = type.trimmed();
    const QString l = t.toLower();
    if (l == QLatin1String("ambos") || l == QLatin1String("descripcion"))
        return l;
    if (l.startsWith(QLatin1String("csv:")) && t.size() > 4)
        return QStringLiteral("csv:") + t.mid(4);
    if (l.startsWith(QLatin1String("parts:")) && t.size() > 6)
        return t;
    return QStringLiteral("numero_punto");
}

QColor normalizeSurveyPointBaseColor(const QColor& c)
{
    if (!c.isValid())
        return c;
    QColor out = c;
    out.setAlpha(255);
    return out;
}

} // namespace Corva
