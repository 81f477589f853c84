#include "model/layout/papercatalog.h"

#include <QRegularExpression>

#include <algorithm>

namespace Corva::Paper {

namespace {

const QStringList& usualNames()
{
    static const QStringList names = {
        QStringLiteral("A0"),
        QStringLiteral("A1"),
        QStringLiteral("A2"),
        QStringLiteral("A3"),
        QStringLiteral("A4"),
        QStringLiteral("Oficio mexicano (216 × 341 mm)"),
        QStringLiteral("Carta (216 × 279 mm)"),
        QStringLiteral("Letter (215.9 × 279.4 mm)"),
        QStringLiteral("Legal (215.9 × 355.6 mm)"),
    };
    return names;
}

QList<CatalogEntry> buildCatalog()
{
    struct Sheet
    {
        const char* name;
        double longSide;
        double shortSide;
    };
    static const Sheet isoA[] = {{"A0", 1189, 841}, {"A1", 841, 594}, {"A2", 594, 420}, {"A3", 420, 297},
                                 {"A4", 297, 210}};
    QList<CatalogEntry> out;
    for (const Sheet& s : isoA) {
        const QString n = QString::fromLatin1(s.name);
        out.append({n, s.longSide, s.shortSide});
        for (const char* prefix : {"ISO ", "ISO expand ", "ISO full bleed "})
            out.append({QString::fromLatin1(prefix) + n, s.longSide, s.shortSide});
    }
    out.append({QStringLiteral("Oficio mexicano (216 × 341 mm)"), 341, 216});
    out.append({QStringLiteral("Carta (216 × 279 mm)"), 279, 216});
    out.append({QStringLiteral("Letter (215.9 × 279.4 mm)"), 279.4, 215.9});
    out.append({QStringLiteral("Legal (215.9 × 355.6 mm)"), 355.6, 215.9});
    static const Sheet others[] = {
        {"ISO 4A0", 2378, 1682}, {"ISO 2A0", 1682, 1189}, {"ISO B1", 1000, 707}, {"ISO B2", 707, 500},
        {"ISO B3", 500, 353},    {"ISO B4", 353, 250},    {"ISO B5", 250, 176},  {"ISO C5", 229, 162},
        {"700mm", 1000, 700},    {"ISO full bleed 4A0", 2378, 1682}, {"ISO full bleed 2A0", 1682, 1189},
        {"ISO full bleed A5", 210, 148}, {"ISO full bleed B0", 1414, 1000}, {"ISO full bleed B1", 1000, 707},
        {"ISO full bleed B2", 707, 500}, {"ISO full bleed B3", 500, 353}, {"ISO full bleed B4", 353, 250},
        {"ISO full bleed B5", 250, 176},
    };
    for (const Sheet& s : others)
        out.append({QString::fromUtf8(s.name), s.longSide, s.shortSide});
    std::sort(out.begin(), out.end(), [](const CatalogEntry& a, const CatalogEntry& b) { return a.name < b.name; });
    return out;
}

const CatalogEntry* findEntry(const QString& simplified)
{
    for (const CatalogEntry& e : catalog())
        if (e.name.compare(simplified, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

bool validSide(double v)
{
    return v >= 10.0 && v <= 10000.0;
}

} // namespace

const QList<CatalogEntry>& catalog()
{
    static const QList<CatalogEntry> entries = buildCatalog();
    return entries;
}

QStringList names()
{
    QStringList out = usualNames();
    for (const CatalogEntry& e : catalog())
        if (!out.contains(e.name))
            out.append(e.name);
    return out;
}

QPair<double, double> size(const QString& name)
{
    const QString simplified = name.simplified();
    if (const CatalogEntry* e = findEntry(simplified))
        return {e->longSide, e->shortSide};
    static const QRegularExpression bracketed(
        QStringLiteral("\\[\\s*([0-9]+(?:\\.[0-9]+)?)\\s*[x×]\\s*([0-9]+(?:\\.[0-9]+)?)\\s*mm\\s*\\]$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = bracketed.match(simplified);
    if (m.hasMatch()) {
        const double a = m.captured(1).toDouble();
        const double b = m.captured(2).toDouble();
        if (validSide(a) && validSide(b))
            return {std::max(a, b), std::min(a, b)};
    }
    return {-1.0, -1.0};
}

QString customName(const QString& base, const QSizeF& size)
{
    static const QRegularExpression trailingBracket(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QString b = base.simplified();
    b.remove(trailingBracket);
    b = b.trimmed();
    if (b.isEmpty())
        b = QStringLiteral("Personalizado");
    b.replace(u'[', u'(').replace(u']', u')');
    b = b.left(80);
    const double small = std::min(size.width(), size.height());
    const double large = std::max(size.width(), size.height());
    return QStringLiteral("%1 [%2 x %3 mm]").arg(b, QString::number(small, 'f', 2), QString::number(large, 'f', 2));
}

QString canonicalName(const QString& name)
{
    const QString simplified = name.simplified();
    if (const CatalogEntry* e = findEntry(simplified))
        return e->name;
    const QPair<double, double> s = size(simplified);
    if (validSide(s.first) && validSide(s.second))
        return customName(simplified, QSizeF(s.second, s.first));
    return simplified;
}

bool isIso(const QString& name)
{
    if (!findEntry(canonicalName(name)))
        return false;
    static const QRegularExpression plainA(QStringLiteral("^A[0-4]$"));
    return name.startsWith(QLatin1String("ISO"), Qt::CaseInsensitive) || plainA.match(name.toUpper()).hasMatch();
}

bool hasAutoCadMetricMedia(const QString& name)
{
    return isIso(name) || canonicalName(name) == QLatin1String("700mm");
}

QString autoCadMediaName(const QString& name, const QSizeF& size)
{
    const QString canonical = canonicalName(name);
    if (!hasAutoCadMetricMedia(canonical))
        return canonical;
    static const QRegularExpression plainA(QStringLiteral("^A[0-4]$"));
    QString token = canonical;
    if (plainA.match(canonical).hasMatch())
        token.prepend(QStringLiteral("ISO full bleed "));
    token.replace(u' ', u'_');
    return QStringLiteral("%1_(%2_x_%3_MM)")
        .arg(token, QString::number(size.width(), 'f', 2), QString::number(size.height(), 'f', 2));
}

void stampDimensions(QJsonObject& settings)
{
    const QJsonValue v = settings.value(QStringLiteral("paper_size"));
    const QString canonical = canonicalName(v.isString() ? v.toString() : QStringLiteral("A3"));
    const QPair<double, double> s = size(canonical);
    settings.insert(QStringLiteral("paper_size"), canonical);
    settings.insert(QStringLiteral("paper_schema"), 1);
    settings.insert(QStringLiteral("paper_width_mm"), s.second);
    settings.insert(QStringLiteral("paper_height_mm"), s.first);
}

} // namespace Corva::Paper
