#include "geo/datumtokens.h"

namespace Corva {

QString datumTokenFor(Datum datum)
{
    return datum == Datum::PSAD56 ? QStringLiteral("PSAD56") : QStringLiteral("WGS84");
}

QString datumTokenFor(const CoordSystemParams& params)
{
    return params.normalizedDatumId();
}

QString normalizeDatumToken(const QString& token)
{
    QString t = token.trimmed().toUpper();
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('-'));
    t.remove(QLatin1Char('_'));
    if (t == QLatin1String("PROVISIONAL1956"))
        return QStringLiteral("PSAD56");
    return t;
}

QString datumDisplayLabelForToken(const QString& token)
{
    const QString t = normalizeDatumToken(token);
    if (t == QLatin1String("WGS84"))
        return QStringLiteral("WGS 84");
    if (t == QLatin1String("PSAD56"))
        return QStringLiteral("PSAD 56");
    return token.trimmed();
}

QString alternativeDatumTokenFor(const QString& token)
{
    const QString t = normalizeDatumToken(token);
    if (t == QLatin1String("PSAD56"))
        return QStringLiteral("WGS84");
    if (t == QLatin1String("WGS84"))
        return QStringLiteral("PSAD56");
    return QString();
}

} // namespace Corva
