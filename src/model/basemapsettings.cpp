#include "model/basemapsettings.h"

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
        o.insert(QStringLiteral("tint_color"), tint_color.name(QColor::HexArgb));
    return o;
}

BasemapSettings BasemapSettings::fromJson(const QJsonObject& o)
{
    BasemapSettings s;
    const QJsonValue enabled = o.value(QStringLiteral("enabled"));
    if (enabled.isBool())
        s.enabled = enabled.toBool();
    const QJsonValue provider = o.value(QStringLiteral("provider"));
    if (provider.isString())
        s.provider = provider.toString();
    const QJsonValue opacity = o.value(QStringLiteral("opacity"));
    if (opacity.isDouble() && std::isfinite(opacity.toDouble()))
        s.opacity = opacity.toDouble();
    const QJsonValue timeout = o.value(QStringLiteral("pdf_prefetch_timeout_ms"));
    if (timeout.isDouble()) {
        const double t = timeout.toDouble();
        if (std::isfinite(t) && t >= 0.0 && t <= 2147483647.0)
            s.pdf_prefetch_timeout_ms = static_cast<int>(t);
    }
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
