#include "model/file/savedversion.h"

#include <QStringList>

namespace Corva {

namespace {

std::optional<int> parseVersionNumber(const QString& part)
{
    // Decimal digits with an optional sign, as a base-10 integer reader takes them (blanks
    // around a part are tolerated); hexadecimal, exponents and other digits fail.
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<SavedVersion> SavedVersion::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QStringList parts = trimmed.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    SavedVersion v;
    const auto major = parseVersionNumber(parts.at(0));
    if (!major)
        return std::nullopt;
    v.major = *major;
    if (parts.size() > 1) {
        const auto minor = parseVersionNumber(parts.at(1));
        if (!minor)
            return std::nullopt;
        v.minor = *minor;
    }
    return v;
}

QString currentProjectFileVersion()
{
    return QStringLiteral("1.10");
}

bool savedVersionTextIsNewer(const QString& a, const QString& b)
{
    const auto va = SavedVersion::parse(a);
    const auto vb = SavedVersion::parse(b);
    if (!va || !vb)
        return false;
    if (va->major != vb->major)
        return va->major > vb->major;
    return va->minor > vb->minor;
}

} // namespace Corva
