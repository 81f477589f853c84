#include "dxf/read/dxfnumbers.h"

#include <charconv>

namespace Corva::NativeDxfReader {

namespace {

// Copies a short ASCII number into `buf` (trimmed, a leading '+' dropped); false otherwise.
bool asciiNumber(QStringView text, char* buf, qsizetype cap, qsizetype* n)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].isSpace())
        ++b;
    while (e > b && text[e - 1].isSpace())
        --e;
    if (b < e && text[b] == QLatin1Char('+'))
        ++b;
    if (b == e || e - b >= cap)
        return false;
    qsizetype k = 0;
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7F)
            return false;
        buf[k++] = char(c);
    }
    *n = k;
    return true;
}

} // namespace

double dxfDouble(QStringView text, bool* ok)
{
    char buf[128];
    qsizetype n = 0;
    double v = 0.0;
    bool parsed = false;
    if (asciiNumber(text, buf, sizeof buf, &n)) {
        const auto r = std::from_chars(buf, buf + n, v, std::chars_format::general);
        parsed = r.ptr == buf + n
            && (r.ec == std::errc() || r.ec == std::errc::result_out_of_range);
        if (parsed && r.ec == std::errc::result_out_of_range) {
            // from_chars leaves v unchanged on range errors: decide by the exponent sign.
            const QByteArray s(buf, int(n));
            v = (s.contains("e-") || s.contains("E-")) ? 0.0 : HUGE_VAL;
            if (s.startsWith('-') && v != 0.0)
                v = -HUGE_VAL;
        }
    }
    if (!parsed)
        v = 0.0;
    if (ok)
        *ok = parsed;
    return v;
}

int dxfInt(QStringView text, bool* ok)
{
    char buf[32];
    qsizetype n = 0;
    int v = 0;
    bool parsed = false;
    if (asciiNumber(text, buf, sizeof buf, &n)) {
        const auto r = std::from_chars(buf, buf + n, v, 10);
        parsed = r.ec == std::errc() && r.ptr == buf + n;
    }
    if (!parsed)
        v = 0;
    if (ok)
        *ok = parsed;
    return v;
}

} // namespace Corva::NativeDxfReader
