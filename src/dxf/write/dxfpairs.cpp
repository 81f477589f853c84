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

const std::array<std::uint32_t, 256> kAciColorTable = {
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF,
    0x808080, 0xC0C0C0, 0xFF0000, 0xFF7F7F, 0xA50000, 0xA55252, 0x7F0000, 0x7F3F3F,
    0x4C0000, 0x4C2626, 0x260000, 0x261313, 0xFF3F00, 0xFF9F7F, 0xA52900, 0xA56752,
    0x7F1F00, 0x7F4F3F, 0x4C1300, 0x4C2F26, 0x260900, 0x261713, 0xFF7F00, 0xFFBF7F,
    0xA55200, 0xA57C52, 0x7F3F00, 0x7F5F3F, 0x4C2600, 0x4C3926, 0x261300, 0x261C13,
    0xFFBF00, 0xFFDF7F, 0xA57C00, 0xA59152, 0x7F5F00, 0x7F6F3F, 0x4C3900, 0x4C4226,
    0x261C00, 0x262113, 0xFFFF00, 0xFFFF7F, 0xA5A500, 0xA5A552, 0x7F7F00, 0x7F7F3F,
    0x4C4C00, 0x4C4C26, 0x262600, 0x262613, 0xBFFF00, 0xDFFF7F, 0x7CA500, 0x91A552,
    0x5F7F00, 0x6F7F3F, 0x394C00, 0x424C26, 0x1C2600, 0x212613, 0x7FFF00, 0xBFFF7F,
    0x52A500, 0x7CA552, 0x3F7F00, 0x5F7F3F, 0x264C00, 0x394C26, 0x132600, 0x1C2613,
    0x3FFF00, 0x9FFF7F, 0x29A500, 0x67A552, 0x1F7F00, 0x4F7F3F, 0x134C00, 0x2F4C26,
    0x092600, 0x172613, 0x00FF00, 0x7FFF7F, 0x00A500, 0x52A552, 0x007F00, 0x3F7F3F,
    0x004C00, 0x264C26, 0x002600, 0x132613, 0x00FF3F, 0x7FFF9F, 0x00A529, 0x52A567,
    0x007F1F, 0x3F7F4F, 0x004C13, 0x264C2F, 0x002609, 0x135817, 0x00FF7F, 0x7FFFBF,
    0x00A552, 0x52A57C, 0x007F3F, 0x3F7F5F, 0x004C26, 0x264C39, 0x002613, 0x13581C,
    0x00FFBF, 0x7FFFDF, 0x00A57C, 0x52A591, 0x007F5F, 0x3F7F6F, 0x004C39, 0x264C42,
    0x00261C, 0x135858, 0x00FFFF, 0x7FFFFF, 0x00A5A5, 0x52A5A5, 0x007F7F, 0x3F7F7F,
    0x004C4C, 0x264C4C, 0x002626, 0x135858, 0x00BFFF, 0x7FDFFF, 0x007CA5, 0x5291A5,
    0x005F7F, 0x3F6F7F, 0x00394C, 0x26427E, 0x001C26, 0x135858, 0x007FFF, 0x7FBFFF,
    0x0052A5, 0x527CA5, 0x003F7F, 0x3F5F7F, 0x00264C, 0x26397E, 0x001326, 0x131C58,
    0x003FFF, 0x7F9FFF, 0x0029A5, 0x5267A5, 0x001F7F, 0x3F4F7F, 0x00134C, 0x262F7E,
    0x000926, 0x131758, 0x0000FF, 0x7F7FFF, 0x0000A5, 0x5252A5, 0x00007F, 0x3F3F7F,
    0x00004C, 0x26267E, 0x000026, 0x131358, 0x3F00FF, 0x9F7FFF, 0x2900A5, 0x6752A5,
    0x1F007F, 0x4F3F7F, 0x13004C, 0x2F267E, 0x090026, 0x171358, 0x7F00FF, 0xBF7FFF,
    0x5200A5, 0x7C52A5, 0x3F007F, 0x5F3F7F, 0x26004C, 0x39267E, 0x130026, 0x1C1358,
    0xBF00FF, 0xDF7FFF, 0x7C00A5, 0x9152A5, 0x5F007F, 0x6F3F7F, 0x39004C, 0x42264C,
    0x1C0026, 0x581358, 0xFF00FF, 0xFF7FFF, 0xA500A5, 0xA552A5, 0x7F007F, 0x7F3F7F,
    0x4C004C, 0x4C264C, 0x260026, 0x581358, 0xFF00BF, 0xFF7FDF, 0xA5007C, 0xA55291,
    0x7F005F, 0x7F3F6F, 0x4C0039, 0x4C2642, 0x26001C, 0x581358, 0xFF007F, 0xFF7FBF,
    0xA50052, 0xA5527C, 0x7F003F, 0x7F3F5F, 0x4C0026, 0x4C2639, 0x260013, 0x58131C,
    0xFF003F, 0xFF7F9F, 0xA50029, 0xA55267, 0x7F001F, 0x7F3F4F, 0x4C0013, 0x4C262F,
    0x260009, 0x581317, 0x000000, 0x656565, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF,
};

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
