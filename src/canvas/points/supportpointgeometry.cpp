#include "canvas/points/supportpointgeometry.h"

#include "model/entities/supportpointcallout.h"

#include <algorithm>
#include <cmath>

namespace Corva {

bool supportPointIsNoSymbolStyle(const QString& style)
{
    const QString s = style.trimmed().toLower();
    return s == QLatin1String("none") || s == QLatin1String("sin_simbolo") || s == QLatin1String("ninguno")
           || s.startsWith(QLatin1String("ningun"));
}

bool supportPointIsBenchMark(const QString& style)
{
    return style.trimmed().compare(QLatin1String("bm"), Qt::CaseInsensitive) == 0;
}

QPainterPath supportPointBeveledBoxPath(const QRectF& box)
{
    QPainterPath path;
    const QRectF r = box.normalized();
    const double m = std::min(r.width(), r.height());
    double c = 0.118 * m;
    if (!(c > 0.1)) {
        path.addRect(r);
        return path;
    }
    c = std::min(c, m / 2.0);
    const double d = 2.0 * c;
    path.moveTo(r.left() + c, r.top());
    path.lineTo(r.right() - c, r.top());
    path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    path.lineTo(r.right(), r.bottom() - c);
    path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    path.lineTo(r.left() + c, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    path.lineTo(r.left(), r.top() + c);
    path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    path.closeSubpath();
    return path;
}

double supportPointSymbolSize(const SupportPointCallout& callout)
{
    if (callout.symbol_size > 0.0)
        return callout.symbol_size;
    return std::max(callout.text_height * callout.scale, 0.05) * 1.45;
}

double supportPointPickRadius(const SupportPointCallout& callout)
{
    if (supportPointIsNoSymbolStyle(callout.symbol_style))
        return 0.2;
    const double s = supportPointSymbolSize(callout);
    const bool bm = supportPointIsBenchMark(callout.symbol_style);
    const double u = s / (bm ? 10.38 : 5.0);
    return std::max(1.1 * (bm ? 6.92 : 3.3333) * u, 0.2);
}

QStringList supportPointRows(const SupportPointCallout& callout)
{
    const QString title = callout.name.trimmed();
    QStringList rows{title.isEmpty() ? QStringLiteral("PUNTO DE APOYO") : title};
    if (callout.show_coordinates) {
        const int d = std::clamp(callout.coord_decimals, 0, 8);
        rows << QStringLiteral("E: %1").arg(callout.point.x, 0, 'f', d)
             << QStringLiteral("N: %1").arg(callout.point.y, 0, 'f', d);
        if (callout.show_elevation)
            rows << QStringLiteral("Z: %1").arg(callout.point.z, 0, 'f', std::clamp(callout.elev_decimals, 0, 8));
    }
    return rows;
}

std::optional<double> supportPointElevationNear(const QList<Vec3>& candidates, const QPointF& p, double radius)
{
    std::optional<double> found;
    double best = radius;
    for (const Vec3& c : candidates) {
        const double d = std::hypot(c.x - p.x(), c.y - p.y());
        if (std::isfinite(d) && d <= best) {
            best = d;
            found = c.z;
        }
    }
    return found;
}

double supportPointDroppedElevation(double previousZ, const std::optional<double>& found)
{
    return found ? *found : previousZ;
}

} // namespace Corva
