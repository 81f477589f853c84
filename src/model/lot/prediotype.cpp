#include "model/lot/prediotype.h"

namespace Corva {

bool isRuralPredioType(const QString& tipoPredio)
{
    const QString type = tipoPredio.trimmed();
    if (type.isEmpty()) {
        return false;
    }
    for (const QString& prefix : {QStringLiteral("A"), QStringLiteral("Rús"), QStringLiteral("Rus"),
                                  QStringLiteral("Rur")}) {
        if (type.startsWith(prefix, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QString normalizedManzanaToken(const QString& manzana)
{
    const QString token = manzana.trimmed().toUpper();
    return token.isEmpty() ? QStringLiteral("S/M") : token;
}

bool manzanaTokensEqual(const QString& a, const QString& b)
{
    return QString::compare(normalizedManzanaToken(a), normalizedManzanaToken(b),
                            Qt::CaseInsensitive) == 0;
}

} // namespace Corva
