// SHX stroke fonts: reading the three compiled layouts and running shape programs.
//
// File layouts (all integers little-endian, unsigned; offsets from the start of the file):
//   shape font   "AutoCAD-86 shapes 1.0|1.1" CR LF 0x1A at 23, N at 28, N index entries
//                (code u16, length u16) at 30, then the records back to back in index order;
//   unifont      "AutoCAD-86 unifont 1.0" CR LF 0x1A at 24, font name from 31 to a NUL at P,
//                above/below/modes at P+1..P+3, then (code u16, length u16, record) from P+7;
//   big font     "AutoCAD-86 bigfont 1.0" CR LF 0x1A at 24, N at 27, R at 29, R escape ranges
//                (first u16, last u16) at 31, then N index entries (code u16, length u16,
//                offset u32) pointing anywhere in the file.
// A record is a NUL-terminated shape name followed by the shape's program bytes; record 0 holds
// the font information (above, below, modes; big fonts may add an extended cell size).
//
// Stroking: a shape is a byte program for a pen on a grid of font units (y up). Lengths are
// multiplied by the current scale. Arcs are flattened into chords of at most 5 degrees; the
// ink bounds also include the arc's extreme points at multiples of 90 degrees, so they hold the
// true extent of the arc, not only its chord points. Only horizontal text is drawn: code 14
// skips the next command, which is meant for vertical text alone.
//
// Everything read from the file is untrusted: counts are bounded by the bytes present, nesting
// by 16 programs, and the total work per glyph (commands plus segments) by a budget; a program
// whose scale runs off to infinity or zero stops at the first point that is not finite.
#include "cad/text/shxfont.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPainterPathStroker>
#include <QStringEncoder>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Corva::Shx {

namespace {

constexpr double kPi = 3.14159265358979323846;

quint32 u16(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) | (quint32(quint8(b[at + 1])) << 8);
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return u16(b, at) | (u16(b, at + 2) << 16);
}

// Direction table of vector bytes: 16 directions counter-clockwise from +x, not normalised.
constexpr double kDX[16] = {1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5, 0, 0.5, 1, 1};
constexpr double kDY[16] = {0, 0.5, 1, 1, 1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5};

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

struct LoadCache
{
    QMutex mutex;
    QHash<QString, FontPtr> fonts;
};

LoadCache& loadCache()
{
    static LoadCache cache;
    return cache;
}

// The information record's bytes after its NUL: above, below, modes, and in a big font the
// extended cell size when below is 0 and the fourth byte is not.
void readFontInfo(Font& f, const QByteArray& info)
{
    if (info.size() < 3)
        return;
    f.above = quint8(info[0]);
    f.below = quint8(info[1]);
    f.modes = quint8(info[2]);
    if (f.kind == Font::BigFont && info.size() >= 5 && quint8(info[1]) == 0
        && quint8(info[3]) != 0) {
        f.bigHeight = quint8(info[0]);
        f.bigWidth = quint8(info[3]);
    }
}

} // namespace

void Font::State::include(const QPointF& p)
{
    if (!hasBounds) {
        minX = maxX = p.x();
        minY = maxY = p.y();
        hasBounds = true;
        return;
    }
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
}

FontPtr Font::load(const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.isFile())
        return nullptr;
    const QString absolute = info.absoluteFilePath();
    const QString key = absolute + QChar(0x1F) + QString::number(info.size()) + QChar(0x1F)
                        + QString::number(info.lastModified().toMSecsSinceEpoch());

    LoadCache& cache = loadCache();
    QMutexLocker lock(&cache.mutex);
    if (const auto it = cache.fonts.constFind(key); it != cache.fonts.cend())
        return it.value();

    QFile file(absolute);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto font = std::make_shared<Font>();
    font->path = absolute;
    // Oversized files are never read into memory; they stay an unloaded font.
    if (file.size() <= MaxFileBytes)
        font->parse(file.read(MaxFileBytes + 1));
    if (cache.fonts.size() > 64)
        cache.fonts.clear();
    FontPtr shared = std::move(font);
    cache.fonts.insert(key, shared);
    return shared;
}

void Font::parse(const QByteArray& bytes)
{
    if (bytes.startsWith("AutoCAD-86 shapes 1.0") || bytes.startsWith("AutoCAD-86 shapes 1.1"))
        parseShapes(bytes);
    else if (bytes.startsWith("AutoCAD-86 unifont 1.0"))
        parseUnifont(bytes);
    else if (bytes.startsWith("AutoCAD-86 bigfont 1.0"))
        parseBigfont(bytes);
}

void Font::parseShapes(const QByteArray& b)
{
    kind = ShapeFont;
    const qsizetype size = b.size();
    if (size < 30 || quint8(b[23]) != 0x1A)
        return;
    const quint32 count = u16(b, 28);
    if (size < 30 + 4 * qsizetype(count))
        return; // index truncated: nothing stored
    qsizetype pos = 30 + 4 * qsizetype(count);
    for (quint32 k = 0; k < count; ++k) {
        const quint32 code = u16(b, 30 + 4 * k);
        const qsizetype len = u16(b, 32 + 4 * k);
        if (len == 0 || pos + len > size)
            return; // the records no longer follow the index: not loaded
        const QByteArray record = b.mid(pos, len);
        const qsizetype nul = record.indexOf('\0');
        if (nul >= 0) {
            if (code == 0) {
                name = QString::fromLatin1(record.left(nul));
                readFontInfo(*this, record.mid(nul + 1));
            } else {
                shapes.insert(code, record.mid(nul + 1));
            }
        }
        pos += len;
    }
    loaded = !shapes.isEmpty();
}

void Font::parseUnifont(const QByteArray& b)
{
    kind = UnicodeFont;
    const qsizetype size = b.size();
    if (size < 32 || quint8(b[24]) != 0x1A)
        return;
    const qsizetype p = b.indexOf('\0', 31);
    if (p < 0 || p + 7 > size)
        return;
    name = QString::fromLatin1(b.mid(31, p - 31));
    above = quint8(b[p + 1]);
    below = quint8(b[p + 2]);
    modes = quint8(b[p + 3]);
    qsizetype header = p + 7;
    while (header + 4 <= size) {
        const quint32 code = u16(b, header);
        const qsizetype len = u16(b, header + 2);
        if (len == 0 || header + 4 + len > size)
            break;
        const QByteArray record = b.mid(header + 4, len);
        const qsizetype nul = record.indexOf('\0');
        if (nul >= 0)
            shapes.insert(code, record.mid(nul + 1));
        header += len + 4;
    }
    loaded = !shapes.isEmpty();
}

void Font::parseBigfont(const QByteArray& b)
{
    kind = BigFont;
    const qsizetype size = b.size();
    if (size <= 30 || quint8(b[24]) != 0x1A)
        return;
    const quint32 count = u16(b, 27);
    const quint32 rangeCount = u16(b, 29);
    for (quint32 r = 0; r < rangeCount; ++r) {
        const qsizetype at = 31 + 4 * qsizetype(r);
        if (at + 4 > size)
            return;
        escapeRanges.append({int(u16(b, at)), int(u16(b, at + 2))});
    }
    const qsizetype index = 31 + 4 * qsizetype(rangeCount);
    for (quint32 k = 0; k < count; ++k) {
        const qsizetype at = index + 8 * qsizetype(k);
        if (at + 8 > size)
            return;
        const quint32 code = u16(b, at);
        const qsizetype len = u16(b, at + 2);
        const qsizetype offset = u32(b, at + 4);
        if (len == 0 || offset + len > size)
            continue;
        const QByteArray record = b.mid(offset, len);
        const qsizetype nul = record.indexOf('\0');
        if (nul < 0)
            continue;
        if (code == 0)
            readFontInfo(*this, record.mid(nul + 1));
        else if (!shapes.contains(code))
            shapes.insert(code, record.mid(nul + 1));
    }
    encoding = bigfontEncoding(path, escapeRanges);
    loaded = !shapes.isEmpty();
}

QString Font::bigfontEncoding(const QString& filePath, const QList<QPair<int, int>>& ranges)
{
    const QString s = QFileInfo(filePath).completeBaseName().toLower();
    if (s.startsWith(QLatin1String("gb")) || s.contains(QLatin1String("chs")))
        return QStringLiteral("GBK");
    if (s.startsWith(QLatin1String("chineset")) || s.startsWith(QLatin1String("cht"))
        || s.contains(QLatin1String("big5")))
        return QStringLiteral("Big5");
    if (s.contains(QLatin1String("ext")) || s == QLatin1String("bigfont")
        || s.contains(QLatin1String("jis")))
        return QStringLiteral("Shift_JIS");
    if (s.startsWith(QLatin1String("wh")) || s.contains(QLatin1String("kor")))
        return QStringLiteral("EUC-KR");
    for (const auto& r : ranges) {
        if (r.first > 128 && r.first < 160 && r.second > 128)
            return QStringLiteral("Shift_JIS");
    }
    return QStringLiteral("GBK");
}

quint32 Font::codeFor(char16_t c) const
{
    if (kind == UnicodeFont)
        return c;
    if (c <= 0x7E)
        return c;
    if (c <= 0x9F)
        return 0;
    if (c == 0xB0)
        return 127;
    if (c == 0xB1)
        return 128;
    if (c <= 0xFF)
        return c;
    switch (c) {
    case 0x2205:
    case 0x2300:
        return 129;
    // Code page 1252 places these at 0x80..0x9F. The euro sign is deliberately absent: its byte
    // 0x80 is where SHX fonts keep the plus-minus sign, so a text saying "€ 100" would read
    // "± 100". It is left to the font's missing-glyph shape instead.
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x017D: return 0x8E;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x017E: return 0x9E;
    case 0x0178: return 0x9F;
    default:
        return 0;
    }
}

quint32 Font::shapeFor(char16_t c) const
{
    const quint32 code = codeFor(c);
    if (code != 0 && shapes.contains(code))
        return code;
    if (shapes.contains(63))
        return 63;
    return 0;
}

quint32 Font::bigCodeFor(char16_t c) const
{
    if (c < 128 || kind != BigFont)
        return 0;
    std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = codeMemo.constFind(c); it != codeMemo.cend())
        return it.value();
    quint32 code = 0;
    QStringEncoder encoder(encoding.toLatin1().constData());
    if (encoder.isValid()) {
        const QByteArray bytes = encoder.encode(QStringView(&c, 1));
        if (!encoder.hasError() && bytes.size() == 2) {
            const int lead = quint8(bytes[0]);
            const quint32 candidate = quint32(lead) * 256 + quint8(bytes[1]);
            for (const auto& r : escapeRanges) {
                if (r.first <= lead && lead <= r.second && shapes.contains(candidate)) {
                    code = candidate;
                    break;
                }
            }
        }
    }
    codeMemo.insert(c, code);
    return code;
}

const Glyph* Font::glyph(quint32 code) const
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = glyphCache.find(code); it != glyphCache.end())
        return &it->second;
    if (!shapes.contains(code))
        return nullptr;
    return &glyphCache.emplace(code, render(code)).first->second;
}

Glyph Font::render(quint32 code) const
{
    State s;
    run(s, code);
    Glyph g;
    g.path = s.path;
    g.advance = s.pos.x();
    if (s.hasBounds) {
        g.inkBounds = QRectF(s.minX, s.minY, std::max(s.minX + 1e-6, s.maxX) - s.minX,
                             std::max(s.minY + 1e-6, s.maxY) - s.minY);
    }
    return g;
}

QPainterPath Font::outline(quint32 code) const
{
    const Glyph* g = glyph(code);
    if (!g || g->path.isEmpty())
        return {};
    const double h = above > 0 ? above : (kind == BigFont ? 8.0 : 0.0);
    const double width = h * 16.0 / 753.0;
    if (width <= 0.0)
        return {};
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath result = stroker.createStroke(QTransform(1, 0, 0, -1, 0, 0).map(g->path));
    result.setFillRule(Qt::WindingFill);
    return result;
}

void Font::run(State& s, quint32 code) const
{
    const auto found = shapes.constFind(code);
    if (found == shapes.cend() || found->isEmpty() || s.stopped)
        return;
    if (s.depth >= MaxDepth)
        return;
    struct DepthGuard
    {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(s.depth);

    const QByteArray def = *found; // shared copy: the program stays intact while it runs
    const qsizetype n = def.size();
    qsizetype i = 0;
    // An operand beyond the end reads as 0 and is not consumed.
    auto u8 = [&]() -> int { return i < n ? int(quint8(def[i++])) : 0; };
    auto s8 = [&]() -> int { return i < n ? int(qint8(def[i++])) : 0; };

    s.penDown = true;
    bool skip = false;
    while (i < n && !s.stopped) {
        if (--s.budget < 0) {
            s.stopped = true;
            break;
        }
        const int h = quint8(def[i++]);
        const bool active = !skip;
        if (h != 14)
            skip = false;
        switch (h) {
        case 0:
            return;
        case 1:
            if (active) {
                s.penDown = true;
                s.include(s.pos);
            }
            break;
        case 2:
            if (active) {
                s.penDown = false;
                s.pathStarted = false;
            }
            break;
        case 3: {
            const int v = u8();
            if (active && v != 0)
                s.scale /= v;
            break;
        }
        case 4: {
            const int v = u8();
            if (active && v != 0)
                s.scale *= v;
            break;
        }
        case 5:
            if (active)
                s.stack.append(s.pos);
            break;
        case 6:
            if (active && !s.stack.isEmpty()) {
                s.pos = s.stack.takeLast();
                s.pathStarted = false;
            }
            break;
        case 7: {
            if (kind == UnicodeFont) {
                const int hi = u8();
                const int lo = u8();
                if (active) {
                    run(s, quint32(hi) * 256 + quint32(lo));
                    s.pathStarted = false;
                }
                break;
            }
            const int sub = u8();
            if (sub == 0 && kind == BigFont) {
                const int hi = u8();
                const int lo = u8();
                const int x = u8();
                const int y = u8();
                const int w = u8();
                const int hh = u8();
                if (active) {
                    runExtended(s, quint32(hi) * 256 + quint32(lo), x, y, w, hh);
                    s.pathStarted = false;
                }
                break;
            }
            if (active) {
                run(s, quint32(sub));
                s.pathStarted = false;
            }
            break;
        }
        case 8: {
            const int dx = s8();
            const int dy = s8();
            if (active)
                lineTo(s, s.pos + QPointF(dx, dy) * s.scale);
            break;
        }
        case 9:
            while (n - i >= 2 && !s.stopped) {
                const int dx = s8();
                const int dy = s8();
                if (dx == 0 && dy == 0)
                    break;
                if (active)
                    lineTo(s, s.pos + QPointF(dx, dy) * s.scale);
            }
            break;
        case 10: {
            const int radius = u8();
            const int oct = u8();
            if (!active)
                break;
            const double r = radius * s.scale;
            const int o = (oct >> 4) & 7;
            const int c = (oct & 7) == 0 ? 8 : (oct & 7);
            const double a = 45.0 * o;
            const double sweep = (oct >= 128 ? -45.0 : 45.0) * c;
            const double ar = a * kPi / 180.0;
            arc(s, s.pos - r * QPointF(std::cos(ar), std::sin(ar)), r, a, sweep);
            break;
        }
        case 11: {
            const int startOff = u8();
            const int endOff = u8();
            const int rh = u8();
            const int rl = u8();
            const int oct = u8();
            if (!active)
                break;
            const double r = (rh * 256 + rl) * s.scale;
            const int o = (oct >> 4) & 7;
            const int c = (oct & 7) == 0 ? 8 : (oct & 7);
            const double k = 45.0 / 256.0;
            const int e = endOff == 0 ? 256 : endOff;
            double a = 0.0;
            double b = 0.0;
            if (oct < 128) {
                a = 45.0 * o + startOff * k;
                b = 45.0 * (o + c - 1) + e * k;
            } else {
                a = 45.0 * o - startOff * k;
                b = 45.0 * (o - c + 1) - e * k;
            }
            const double ar = a * kPi / 180.0;
            arc(s, s.pos - r * QPointF(std::cos(ar), std::sin(ar)), r, a, b - a);
            break;
        }
        case 12: {
            const int dx = s8();
            const int dy = s8();
            const int b = s8();
            if (active)
                bulgeTo(s, dx, dy, b);
            break;
        }
        case 13:
            while (n - i >= 2 && !s.stopped) {
                const int dx = s8();
                const int dy = s8();
                if (dx == 0 && dy == 0)
                    break;
                const int b = s8();
                if (active)
                    bulgeTo(s, dx, dy, b);
            }
            break;
        case 14:
            skip = !skip;
            break;
        case 15:
            break;
        default: {
            if (!active)
                break;
            const int len = h >> 4;
            const int d = h & 15;
            lineTo(s, s.pos + QPointF(kDX[d], kDY[d]) * (len * s.scale));
            break;
        }
        }
    }
}

void Font::runExtended(State& s, quint32 code, int x, int y, int w, int h) const
{
    State fresh;
    fresh.depth = s.depth;
    fresh.budget = s.budget;
    run(fresh, code);
    s.budget = fresh.budget;
    if (fresh.stopped) {
        s.stopped = true;
        return;
    }
    const double fallback = kind == BigFont ? 8.0 : 0.0;
    const double wd = bigWidth > 0 ? bigWidth : (above > 0 ? above : fallback);
    const double hd = bigHeight > 0 ? bigHeight : (above > 0 ? above : fallback);
    if (wd <= 0.0 || hd <= 0.0)
        return;
    const QPointF origin = s.pos + QPointF(x, y) * s.scale;
    const QTransform t(s.scale * w / wd, 0, 0, s.scale * h / hd, origin.x(), origin.y());
    if (!fresh.path.isEmpty())
        s.path.addPath(t.map(fresh.path));
    if (fresh.hasBounds) {
        s.include(t.map(QPointF(fresh.minX, fresh.minY)));
        s.include(t.map(QPointF(fresh.maxX, fresh.maxY)));
    }
    s.pathStarted = false;
}

void Font::lineTo(State& s, const QPointF& p) const
{
    if (!finitePoint(p) || --s.budget < 0) {
        s.stopped = true;
        return;
    }
    if (s.penDown) {
        if (!s.pathStarted) {
            s.path.moveTo(s.pos);
            s.include(s.pos);
            s.pathStarted = true;
        }
        s.path.lineTo(p);
        s.include(p);
    } else {
        s.pathStarted = false;
    }
    s.pos = p;
}

void Font::bulgeTo(State& s, int dx, int dy, int b) const
{
    const QPointF end = s.pos + QPointF(dx, dy) * s.scale;
    const QPointF chord = end - s.pos;
    const double c = std::hypot(chord.x(), chord.y());
    if (b == 0 || !s.penDown || !(c > 0.0)) {
        lineTo(s, end);
        return;
    }
    const double hb = b / 127.0;
    const double theta = 4.0 * std::atan(std::abs(hb));
    const double r = c / (2.0 * std::sin(theta / 2.0));
    double d = r * std::cos(theta / 2.0);
    if (hb < 0)
        d = -d;
    const QPointF mid = (s.pos + end) / 2.0;
    const QPointF centre = mid + d * QPointF(-chord.y(), chord.x()) / c;
    const double start = std::atan2(s.pos.y() - centre.y(), s.pos.x() - centre.x()) * 180.0 / kPi;
    const double sweep = (hb > 0 ? 1.0 : -1.0) * theta * 180.0 / kPi;
    arc(s, centre, r, start, sweep);
}

void Font::arc(State& s, const QPointF& centre, double r, double startDeg, double sweepDeg) const
{
    auto at = [&](double deg) {
        const double rad = deg * kPi / 180.0;
        return centre + r * QPointF(std::cos(rad), std::sin(rad));
    };
    const QPointF end = at(startDeg + sweepDeg);
    if (!s.penDown) {
        if (!finitePoint(end)) {
            s.stopped = true;
            return;
        }
        s.pos = end;
        s.pathStarted = false;
        return;
    }
    if (r <= 0.0 || std::abs(sweepDeg) < 1e-12 || !std::isfinite(sweepDeg)) {
        lineTo(s, end);
        return;
    }
    // Sweeps read from a font never exceed one turn; the cap only guards the arithmetic.
    const int segments = int(std::min(720.0, std::max(2.0, std::ceil(std::abs(sweepDeg) / 5.0))));
    for (int k = 1; k < segments && !s.stopped; ++k)
        lineTo(s, at(startDeg + sweepDeg * k / segments));
    lineTo(s, end);
    if (s.stopped)
        return;
    const double lo = std::min(startDeg, startDeg + sweepDeg);
    const double hi = std::max(startDeg, startDeg + sweepDeg) + 1e-9;
    const int kFirst = int(std::ceil(lo / 90.0));
    const int kLast = int(std::floor(hi / 90.0));
    for (int k = kFirst; k <= kLast && k - kFirst < 16; ++k)
        s.include(at(90.0 * k));
}

} // namespace Corva::Shx
