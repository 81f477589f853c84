#include "lots/urban/lotizacionnames.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace Corva {

namespace {

constexpr qsizetype kMaxProportions = 500;

} // namespace

QString lotizacionProportionsToText(const QList<double>& proportions)
{
    QStringList parts;
    parts.reserve(proportions.size());
    for (double v : proportions)
        parts.append(QString::number(v, 'g', 6));
    return parts.join(QLatin1Char(':'));
}

QList<double> lotizacionProportionsFromText(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[:;,\\s/]+"));
    const QLocale c = QLocale::c();
    QList<double> out;
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    for (QString part : parts) {
        if (out.size() >= kMaxProportions)
            break;
        part.remove(QLatin1Char('%'));
        bool ok = false;
        const double v = c.toDouble(part, &ok);
        if (ok && std::isfinite(v) && v > 0.0)
            out.append(v);
    }
    return out;
}

QString lotizacionBlockIdentifier(const QString& name)
{
    // A function-local static is initialised once, thread-safely, and only read afterwards.
    static const QRegularExpression prefix(
        QStringLiteral("^\\s*(?:manzana|mzna|mz)(?:\\.\\s*|\\s+)(?=\\S)"),
        QRegularExpression::CaseInsensitiveOption);
    QString id = name.trimmed();
    id.remove(prefix);
    return id.trimmed();
}

QString lotizacionBlockDisplayName(const QString& name, const QString& prefix)
{
    const QString id = lotizacionBlockIdentifier(name);
    const QString p = prefix.trimmed();
    if (id.isEmpty())
        return name.trimmed();
    if (p.isEmpty())
        return id;
    return QStringLiteral("%1 %2").arg(p, id);
}

} // namespace Corva
