#include "cad/kit/labels/ownerlabel.h"

namespace Corva {

QStringList ownerNameParts(const QString& owners)
{
    QString text = owners.trimmed();
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    text.replace(QLatin1Char('\n'), QLatin1Char(','));
    QStringList names;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString ownerLabelTitle(const QString& owners, const QString& singular, const QString& plural)
{
    const bool many = ownerNameParts(owners).size() > 1;
    QString word = (many ? plural : singular).trimmed();
    if (word.isEmpty())
        word = many ? QStringLiteral("Propietarios") : QStringLiteral("Propietario");
    return QStringLiteral("%1:").arg(word);
}

QString formatOwnerNamesMultiline(const QString& owners, const QString& fallback)
{
    const QStringList names = ownerNameParts(owners);
    return names.isEmpty() ? fallback : names.join(QLatin1Char('\n'));
}

QString formatCentralOwnerLabel(const QString& owners, const QString& singular,
                                const QString& plural)
{
    return QStringLiteral("%1\n%2").arg(ownerLabelTitle(owners, singular, plural),
                                        formatOwnerNamesMultiline(owners, QStringLiteral("N/A")));
}

} // namespace Corva
