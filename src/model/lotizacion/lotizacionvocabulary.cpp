#include "model/lotizacion/lotizacionvocabulary.h"

namespace Corva {

namespace {

QString token(const QString& text)
{
    return text.trimmed().toLower();
}

} // namespace

QString lotizacionLotModeToString(LotizacionLotMode mode)
{
    switch (mode) {
    case LotizacionLotMode::DesdeBorde:
        return QStringLiteral("desde_borde");
    case LotizacionLotMode::DesdeEje:
        return QStringLiteral("desde_eje");
    case LotizacionLotMode::LoteUnico:
        return QStringLiteral("lote_unico");
    default:
        return QStringLiteral("auto");
    }
}

LotizacionLotMode lotizacionLotModeFromString(const QString& text)
{
    const QString t = token(text);
    if (t == QLatin1String("desde_borde"))
        return LotizacionLotMode::DesdeBorde;
    if (t == QLatin1String("desde_eje"))
        return LotizacionLotMode::DesdeEje;
    if (t == QLatin1String("lote_unico"))
        return LotizacionLotMode::LoteUnico;
    return LotizacionLotMode::Auto;
}

QString lotizacionRemainderPolicyToString(LotizacionRemainderPolicy policy)
{
    switch (policy) {
    case LotizacionRemainderPolicy::Keep:
        return QStringLiteral("keep");
    case LotizacionRemainderPolicy::AsLot:
        return QStringLiteral("as_lot");
    default:
        return QStringLiteral("merge_to_nearest");
    }
}

LotizacionRemainderPolicy lotizacionRemainderPolicyFromString(const QString& text)
{
    const QString t = token(text);
    if (t == QLatin1String("keep"))
        return LotizacionRemainderPolicy::Keep;
    if (t == QLatin1String("as_lot"))
        return LotizacionRemainderPolicy::AsLot;
    return LotizacionRemainderPolicy::MergeToNearest;
}

QString lotizacionLotSizingPriorityToString(LotizacionLotSizingPriority priority)
{
    switch (priority) {
    case LotizacionLotSizingPriority::FrenteFondo:
        return QStringLiteral("frente_fondo");
    case LotizacionLotSizingPriority::SoloFrente:
        return QStringLiteral("solo_frente");
    case LotizacionLotSizingPriority::SoloArea:
        return QStringLiteral("solo_area");
    case LotizacionLotSizingPriority::AreaIgual:
        return QStringLiteral("area_igual");
    default:
        return QStringLiteral("frente_area");
    }
}

LotizacionLotSizingPriority lotizacionLotSizingPriorityFromString(const QString& text)
{
    const QString t = token(text);
    if (t == QLatin1String("frente_fondo"))
        return LotizacionLotSizingPriority::FrenteFondo;
    if (t == QLatin1String("solo_frente") || t == QLatin1String("frente"))
        return LotizacionLotSizingPriority::SoloFrente;
    if (t == QLatin1String("solo_area") || t == QLatin1String("area"))
        return LotizacionLotSizingPriority::SoloArea;
    if (t == QLatin1String("area_igual"))
        return LotizacionLotSizingPriority::AreaIgual;
    return LotizacionLotSizingPriority::FrenteArea;
}

QString lotizacionBlockSeriesName(int index)
{
    if (index < 0)
        index = 0;
    if (index <= 25)
        return QString(QChar(char16_t(u'A' + index)));
    return QStringLiteral("A%1").arg(qint64(index) - 25);
}

QString lotizacionBlockSeriesMigratedName(const QString& name)
{
    if (name.size() != 2)
        return name;
    const QChar a = name.at(0);
    const QChar b = name.at(1);
    const auto capital = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    if (!capital(a) || !capital(b))
        return name;
    const int legacyIndex = 26 + 26 * (a.unicode() - u'A') + (b.unicode() - u'A');
    return lotizacionBlockSeriesName(legacyIndex);
}

} // namespace Corva
