#include "geo/cdtdatummode.h"

namespace Corva {

namespace {
const QString kModeKey = QStringLiteral("cdt_datum_mode");
const QString kAltKey = QStringLiteral("use_alternative_system");
} // namespace

QString cdtDatumModeId(CdtDatumMode mode)
{
    switch (mode) {
    case CdtDatumMode::Alternativo:
        return QStringLiteral("alternativo");
    case CdtDatumMode::Ambos:
        return QStringLiteral("ambos");
    case CdtDatumMode::Principal:
        break;
    }
    return QStringLiteral("principal");
}

CdtDatumMode cdtDatumModeFromId(const QString& id, CdtDatumMode fallback)
{
    const QString t = id.trimmed().toLower();
    if (t == QLatin1String("principal") || t == QLatin1String("primary") ||
        t == QLatin1String("main"))
        return CdtDatumMode::Principal;
    if (t == QLatin1String("alternativo") || t == QLatin1String("alternative") ||
        t == QLatin1String("alt"))
        return CdtDatumMode::Alternativo;
    if (t == QLatin1String("ambos") || t == QLatin1String("both") || t == QLatin1String("dual"))
        return CdtDatumMode::Ambos;
    return fallback;
}

CdtDatumMode cdtDatumModeFromProps(const QJsonObject& props)
{
    if (props.contains(kModeKey)) {
        const QString id = props.value(kModeKey).toString();
        if (!id.trimmed().isEmpty())
            return cdtDatumModeFromId(id, CdtDatumMode::Principal);
    }
    return props.value(kAltKey).toBool(false) ? CdtDatumMode::Alternativo : CdtDatumMode::Principal;
}

void writeCdtDatumProps(QJsonObject& props, CdtDatumMode mode)
{
    props.insert(kModeKey, cdtDatumModeId(mode));
    props.insert(kAltKey, mode == CdtDatumMode::Alternativo);
}

} // namespace Corva
