#include "dxf/dwg/dwgmtext.h"

namespace Corva {

QString dwgMTextPlainText(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    const int n = static_cast<int>(raw.size());
    int i = 0;
    while (i < n) {
        const QChar c = raw.at(i);
        if (c == u'{' || c == u'}') {
            ++i;
            continue;
        }
        if (c == u'%' && i + 2 < n && raw.at(i + 1) == u'%') {
            const QChar k = raw.at(i + 2).toLower();
            if (k == u'c') { out += QChar(0x2205); i += 3; continue; }
            if (k == u'd') { out += QChar(0x00B0); i += 3; continue; }
            if (k == u'p') { out += QChar(0x00B1); i += 3; continue; }
            if (k == u'%') { out += u'%'; i += 3; continue; }
        }
        if (c != u'\\' || i + 1 >= n) {
            out += c;
            ++i;
            continue;
        }
        const QChar code = raw.at(i + 1);
        switch (code.unicode()) {
        case 'P':
            out += u'\n';
            i += 2;
            break;
        case 'N':
            out += u'\n';
            i += 2;
            break;
        case '~':
            out += u' ';
            i += 2;
            break;
        case '\\': case '{': case '}':
            out += code;
            i += 2;
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
            i += 2;
            break;
        case 'U':
            if (i + 6 < n + 0 && raw.at(i + 2) == u'+') {
                bool ok = false;
                const uint v = raw.mid(i + 3, 4).toUInt(&ok, 16);
                if (ok) {
                    out += QChar(static_cast<char16_t>(v));
                    i += 7;
                    break;
                }
            }
            out += code;
            i += 2;
            break;
        case 'S': {
            const int end = raw.indexOf(u';', i + 2);
            const QString stack = end < 0 ? raw.mid(i + 2) : raw.mid(i + 2, end - i - 2);
            QString frac = stack;
            frac.replace(u'^', u'/').replace(u'#', u'/');
            out += frac.trimmed();
            i = end < 0 ? n : end + 1;
            break;
        }
        case 'A': case 'C': case 'c': case 'F': case 'f': case 'H': case 'h': case 'Q': case 'q': case 'T':
        case 't': case 'W': case 'w': case 'p': {
            const int end = raw.indexOf(u';', i + 2);
            i = end < 0 ? n : end + 1;
            break;
        }
        default:
            out += code;
            i += 2;
            break;
        }
    }
    return out;
}

} // namespace Corva
