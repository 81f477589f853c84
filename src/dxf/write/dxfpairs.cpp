// Text form of DXF group pairs and the value conversions every writer shares.
//
// Doubles use std::to_chars in fixed notation without a precision, which gives the shortest
// digits that read back as the same double; fixed notation never writes an exponent, which
// some DXF readers do not accept. A double's fixed form is at most 309 digits before the
// point plus the shortest fraction (under 30 digits), so 400 bytes always hold it.
#include "dxf/write/dxfpairs.h"

#include "dxf/write/dxfwriterstate.h"

#include <QTextStream>

#include <charconv>
#include <cmath>

namespace {

void writeCodeLine(QTextStream& stream, int code)
{
    char buf[16];
    char digits[12];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, code);
    const int n = int(end - digits);
    int pos = 0;
    for (int i = n; i < 3; ++i)
        buf[pos++] = ' ';
    for (int i = 0; i < n; ++i)
        buf[pos++] = digits[i];
    buf[pos++] = '\n';
    stream << QLatin1StringView(buf, pos);
}

bool isControl(char16_t u) { return u < 0x20 || u == 0x7F; }

// Cuts at most maxLength units, never inside a surrogate pair or a "\U+XXXX" escape.
qsizetype safeCut(const QString& s, qsizetype maxLength, bool escaped)
{
    if (s.size() <= maxLength)
        return s.size();
    qsizetype end = maxLength;
    if (escaped) {
        const qsizetype at = s.lastIndexOf(QLatin1StringView("\\U+"), end - 1);
        if (at >= 0 && at + 7 > end)
            end = at;
    }
    if (end > 0 && QChar::isHighSurrogate(s.at(end - 1).unicode()))
        --end;
    return end;
}

} // namespace

QTextStream& writeDxfPair(QTextStream& stream, int code, const QString& value)
{
    writeCodeLine(stream, code);
    const bool escape = Corva::dxfWriterState().escapeNonAscii;
    bool plain = value.size() <= Corva::kDxfMaxValueLength;
    if (plain) {
        for (QChar c : value) {
            const char16_t u = c.unicode();
            if (isControl(u) || (escape && u >= 128)) {
                plain = false;
                break;
            }
        }
    }
    if (plain) {
        stream << value << '\n';
        return stream;
    }
    QString text = Corva::dxfTextWithoutControls(value);
    if (escape)
        text = Corva::escapedDxfTextValue(text);
    text.truncate(safeCut(text, Corva::kDxfMaxValueLength, escape));
    stream << text << '\n';
    return stream;
}

QTextStream& writeDxfPair(QTextStream& stream, int code, const char* value)
{
    return writeDxfPair(stream, code, QString::fromUtf8(value));
}

QTextStream& writeDxfPair(QTextStream& stream, int code, qint64 value)
{
    writeCodeLine(stream, code);
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);
    *end++ = '\n';
    stream << QLatin1StringView(buf, int(end - buf));
    return stream;
}

QTextStream& writeDxfPair(QTextStream& stream, int code, int value)
{
    return writeDxfPair(stream, code, qint64(value));
}

QTextStream& writeDxfPair(QTextStream& stream, int code, double value)
{
    writeCodeLine(stream, code);
    if (!std::isfinite(value)) {
        ++Corva::dxfWriterState().nonFiniteValues;
        value = 0.0;
    }
    char buf[408];
    int n = Corva::formatDxfDouble(value, buf);
    buf[n++] = '\n';
    stream << QLatin1StringView(buf, n);
    return stream;
}

namespace Corva {

int formatDxfDouble(double value, char* buf)
{
    if (!std::isfinite(value))
        value = 0.0;
    if (value == 0.0) { // also -0: never "-0"
        buf[0] = '0';
        return 1;
    }
    auto [end, ec] = std::to_chars(buf, buf + 400, value, std::chars_format::fixed);
    return int(end - buf);
}

QString escapedDxfTextValue(const QString& text)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 128) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text;
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 128) {
            out.append(c);
            continue;
        }
        const QChar esc[7] = {u'\\', u'U', u'+', QChar(hex[(u >> 12) & 0xF]),
                              QChar(hex[(u >> 8) & 0xF]), QChar(hex[(u >> 4) & 0xF]),
                              QChar(hex[u & 0xF])};
        out.append(esc, 7);
    }
    return out;
}

QString dxfTextWithoutControls(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (isControl(out.at(i).unicode()))
            out[i] = u' ';
    }
    return out;
}

QStringList mtextDxfChunks(const QString& text, int chunkLength, bool escape)
{
    const QString s = escape ? escapedDxfTextValue(text) : text;
    QStringList chunks;
    const qsizetype n = std::max(chunkLength, 8);
    qsizetype start = 0;
    while (s.size() - start > n) {
        const qsizetype end = start + n;
        qsizetype cut = end;
        const qsizetype at = s.lastIndexOf(QLatin1StringView("\\U+"), end - 1);
        if (at > start && at + 7 > end)
            cut = at;
        else if (QChar::isHighSurrogate(s.at(end - 1).unicode()))
            cut = end - 1;
        chunks.append(s.mid(start, cut - start));
        start = cut;
    }
    chunks.append(s.mid(start));
    return chunks;
}

int layoutDxfLineweightCode(int lineweight)
{
    const int w = std::clamp(lineweight, 0, 211);
    int best = 0;
    for (int code : kDxfStandardLineweights) {
        if (std::abs(code - w) < std::abs(best - w))
            best = code;
    }
    return best;
}

int rgbToNearestAci(const QColor& color)
{
    if (!color.isValid() || isPaperBlackColor(color))
        return 7;
    const int r = color.red(), g = color.green(), b = color.blue();
    int best = 1;
    int bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        const std::uint32_t c = kAciColorTable[std::size_t(i)];
        const int dr = r - int((c >> 16) & 0xFF);
        const int dg = g - int((c >> 8) & 0xFF);
        const int db = b - int(c & 0xFF);
        const int d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

bool isPaperBlackColor(const QColor& color)
{
    return color.isValid() && color.red() == 0 && color.green() == 0 && color.blue() == 0;
}

} // namespace Corva
