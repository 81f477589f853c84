#include "dxf/read/cadtextservices.h"

#include <QHash>

namespace Corva::NativeDxfReader::TextServices {

namespace {

// Text up to the next ';' from `i` (exclusive); returns the index after the ';' or the end.
qsizetype skipToSemicolon(const QString& t, qsizetype i)
{
    const qsizetype semi = t.indexOf(QLatin1Char(';'), i);
    return semi < 0 ? t.size() : semi + 1;
}

} // namespace

QString plainTextFromCadCodes(const QString& text, bool mtext)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 2 < n && text.at(i + 1) == QLatin1Char('%')) {
            const QChar k = text.at(i + 2).toLower();
            if (k == QLatin1Char('u') || k == QLatin1Char('o') || k == QLatin1Char('k')) {
                i += 2;
                continue;
            }
            if (k == QLatin1Char('c')) { out += QChar(0x2300); i += 2; continue; }
            if (k == QLatin1Char('d')) { out += QChar(0x00B0); i += 2; continue; }
            if (k == QLatin1Char('p')) { out += QChar(0x00B1); i += 2; continue; }
            if (k == QLatin1Char('%')) { out += QLatin1Char('%'); i += 2; continue; }
        }
        if (!mtext) {
            out += c;
            continue;
        }
        if (c == QLatin1Char('{') || c == QLatin1Char('}'))
            continue;
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar e = text.at(i + 1);
        switch (e.unicode()) {
        case 'P':
            out += QLatin1Char('\n');
            ++i;
            break;
        case '~':
            out += QLatin1Char(' ');
            ++i;
            break;
        case '\\':
        case '{':
        case '}':
            out += e;
            ++i;
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': case 'N':
            ++i;
            break;
        case 'U':
            if (i + 6 < n && text.at(i + 2) == QLatin1Char('+')) {
                bool ok = false;
                const uint code = text.mid(i + 3, 4).toUInt(&ok, 16);
                if (ok) {
                    out += QChar(char16_t(code));
                    i += 6;
                    break;
                }
            }
            ++i;
            break;
        case 'S': {
            // Stacked fraction "\Snum^den;" or with '/' or '#': shown as num/den.
            const qsizetype end = skipToSemicolon(text, i + 2);
            QString body = text.mid(i + 2, end - (i + 2));
            if (body.endsWith(QLatin1Char(';')))
                body.chop(1);
            for (QChar& ch : body)
                if (ch == QLatin1Char('^') || ch == QLatin1Char('#'))
                    ch = QLatin1Char('/');
            out += body.trimmed();
            i = end - 1;
            break;
        }
        case 'A': case 'C': case 'F': case 'H': case 'Q': case 'T': case 'W': case 'f':
        case 'c': case 'h': case 'q': case 'w': case 'p':
            i = skipToSemicolon(text, i + 2) - 1;
            break;
        default:
            out += e;
            ++i;
            break;
        }
    }
    return out;
}

bool fontFileIsStrokeFont(const QString& fontFile)
{
    const QString t = fontFile.trimmed();
    if (t.isEmpty() || t.endsWith(QLatin1String(".shx"), Qt::CaseInsensitive))
        return true;
    QString name = t;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    return !name.contains(QLatin1Char('.'));
}

QString resolvedFontFamily(const QString& name, bool isShx)
{
    QString base = name.trimmed();
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = base.mid(base.lastIndexOf(QLatin1Char('/')) + 1);
    const bool shxName = base.endsWith(QLatin1String(".shx"), Qt::CaseInsensitive);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base = base.left(dot);
    base = base.trimmed();
    static const QHash<QString, QString> known = {
        {"arial", "Arial"}, {"arialbd", "Arial"}, {"ariali", "Arial"}, {"arialbi", "Arial"},
        {"txt", "Arial"}, {"simplex", "Arial"}, {"romans", "Arial"}, {"isocp", "Arial"},
        {"times", "Times New Roman"}, {"times new roman", "Times New Roman"},
        {"romant", "Times New Roman"}, {"romanc", "Times New Roman"},
        {"cour", "Courier New"}, {"courier new", "Courier New"}, {"monotxt", "Courier New"},
        {"ariblk", "Arial Black"}, {"arial black", "Arial Black"},
        {"tahoma", "Tahoma"}, {"calibri", "Calibri"}, {"verdana", "Verdana"},
        {"georgia", "Georgia"}, {"gothic", "Century Gothic"},
        {"century gothic", "Century Gothic"}};
    const auto it = known.constFind(base.toLower());
    if (it != known.cend())
        return it.value();
    if (isShx || shxName || base.isEmpty())
        return QStringLiteral("Arial");
    return base;
}

} // namespace Corva::NativeDxfReader::TextServices
