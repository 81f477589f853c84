#include "model/maps/basemapsettings.h"

#include "model/file/jsonfieldreaders.h"

#include <algorithm>
#include <cmath>

namespace Corva {

QJsonObject BasemapSettings::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("enabled"), enabled);
    o.insert(QStringLiteral("provider"), provider);
    o.insert(QStringLiteral("opacity"), opacity);
    o.insert(QStringLiteral("pdf_prefetch_timeout_ms"), pdf_prefetch_timeout_ms);
    o.insert(QStringLiteral("warn_on_approximate_datum"), warn_on_approximate_datum);
    o.insert(QStringLiteral("tint_enabled"), tint_enabled);
    if (tint_color.isValid())
        o.insert(QStringLiteral("tint_color"), FileRead::colorText(tint_color));
    return o;
}

BasemapSettings BasemapSettings::fromJson(const QJsonObject& o)
{
    BasemapSettings s;
    const QJsonValue enabled = o.value(QStringLiteral("enabled"));
    if (enabled.isBool())
        s.enabled = enabled.toBool();
    const QJsonValue provider = o.value(QStringLiteral("provider"));
    // A blank provider keeps the default; the opacity is clamped to 0..1; a time-out read from
    // a file never drops below one second (whole numbers within int only).
    if (provider.isString() && !provider.toString().trimmed().isEmpty())
        s.provider = provider.toString().trimmed();
    const QJsonValue opacity = o.value(QStringLiteral("opacity"));
    if (opacity.isDouble() && std::isfinite(opacity.toDouble()))
        s.opacity = std::clamp(opacity.toDouble(), 0.0, 1.0);
    const QJsonValue timeout = o.value(QStringLiteral("pdf_prefetch_timeout_ms"));
    if (timeout.isDouble()) {
        const double t = timeout.toDouble();
        if (std::isfinite(t) && std::floor(t) == t && t >= -2147483648.0 && t <= 2147483647.0)
            s.pdf_prefetch_timeout_ms = static_cast<int>(t);
    }
    if (s.pdf_prefetch_timeout_ms < 1000)
        s.pdf_prefetch_timeout_ms = 1000;
    const QJsonValue warn = o.value(QStringLiteral("warn_on_approximate_datum"));
    if (warn.isBool())
        s.warn_on_approximate_datum = warn.toBool();
    const QJsonValue tint = o.value(QStringLiteral("tint_enabled"));
    if (tint.isBool())
        s.tint_enabled = tint.toBool();
    const QJsonValue tintColor = o.value(QStringLiteral("tint_color"));
    if (tintColor.isString()) {
        const QColor c(tintColor.toString());
        if (c.isValid())
            s.tint_color = c;
    }
    return s;
}

} // namespace Corva
