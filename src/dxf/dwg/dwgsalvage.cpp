#include "dxf/dwg/dwgsalvage.h"

#include "dxf/dwg/dwgbitreader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace Corva {

namespace {

constexpr int64_t kRejected = -1000000000;

bool isAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool printable(unsigned char c, bool allowLineBreaks)
{
    return (c >= 0x20 && c <= 0x7E) || (allowLineBreaks && (c == '\t' || c == '\n' || c == '\r'));
}

bool startsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

bool contains(const std::string& s, const char* part)
{
    return s.find(part) != std::string::npos;
}

// Calls `offer` once for every maximal run of printable bytes, then once for every maximal run
// of UTF-16 units (either byte parity) whose high byte is zero and low byte printable.
void forEachRun(const uint8_t* data, size_t size, bool allowLineBreaks, size_t minLength,
                const std::function<void(std::string&)>& offer)
{
    std::string run;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && printable(data[i], allowLineBreaks)) {
            run.push_back(static_cast<char>(data[i]));
            continue;
        }
        if (run.size() >= minLength)
            offer(run);
        run.clear();
    }
    if (size < 6)
        return;
    for (size_t parity = 0; parity < 2; ++parity) {
        run.clear();
        for (size_t i = parity; i + 1 <= size; i += 2) {
            const bool unit = i + 1 < size && data[i + 1] == 0 && printable(data[i], allowLineBreaks);
            if (unit) {
                run.push_back(static_cast<char>(data[i]));
                continue;
            }
            if (run.size() >= minLength)
                offer(run);
            run.clear();
        }
        if (run.size() >= minLength)
            offer(run);
    }
}

} // namespace

bool isReasonableTextString(const std::string& s)
{
    const size_t n = s.size();
    if (n == 0 || n > 8192)
        return false;
    size_t good = 0, bad = 0;
    for (unsigned char c : s) {
        if (c == '\t' || c == '\n' || c == '\r')
            continue;
        if (c < 0x20)
            return false;
        if (isAlnum(c) || c == ' ' || c == '\\' || c == '{' || c == '}')
            ++good;
        else
            ++bad;
    }
    return good >= 1 && bad <= n / 2 + 1;
}

int64_t scoreTextCandidate(const std::string& c, bool r2007)
{
    if (!isReasonableTextString(c))
        return kRejected;
    int64_t score = static_cast<int64_t>(c.size());
    if (startsWith(c, "AcDb") || startsWith(c, "ACAD_") || startsWith(c, "AcFss") || contains(c, "COLUMN_INFO"))
        score -= 1000;
    if (contains(c, "_"))
        score -= 200;
    if (contains(c, " "))
        score += 20;
    if (contains(c, "\\"))
        score += r2007 ? 40 : -20;
    bool lower = false, letter = false;
    for (unsigned char ch : c) {
        lower = lower || (ch >= 'a' && ch <= 'z');
        letter = letter || isLetter(ch);
    }
    return score + (lower ? 10 : 0) + (letter ? 10 : 0);
}

std::string findBestTextCandidateInBuffer(const uint8_t* data, size_t size, bool allowLineBreaks)
{
    std::string best;
    int64_t bestScore = kRejected;
    if (!data)
        return best;
    forEachRun(data, size, allowLineBreaks, 3, [&](std::string& candidate) {
        const int64_t score = scoreTextCandidate(candidate, allowLineBreaks);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    });
    return best;
}

void scoreTableNameCandidate(std::string& c, int64_t& bestScore, std::string& bestName)
{
    auto blank = [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r' || ch == ' '; };
    size_t b = 0, e = c.size();
    while (b < e && blank(c[b]))
        ++b;
    while (e > b && blank(c[e - 1]))
        --e;
    c = c.substr(b, e - b);
    const size_t L = c.size();
    if (L == 0 || L > 128)
        return;
    int64_t score;
    if (L == 1)
        score = c == "0" ? 0 : -250;
    else if (L <= 48)
        score = 120;
    else
        score = -100;
    score += 4 * static_cast<int64_t>(std::min<size_t>(L, 24));
    if (startsWith(c, "AcDb") || startsWith(c, "ACAD_"))
        score -= 1000;
    if (contains(c, ".ttf") || contains(c, ".TTF") || contains(c, ".shx") || contains(c, ".SHX"))
        score -= 800;
    if (contains(c, "\\") || contains(c, "/"))
        score -= 800;
    if (contains(c, ";") || contains(c, "{") || contains(c, "}"))
        score -= 300;
    bool letter = false, digit = false, allowed = true;
    for (unsigned char ch : c) {
        letter = letter || isLetter(ch);
        digit = digit || (ch >= '0' && ch <= '9');
        allowed = allowed && (isAlnum(ch) || ch == ' ' || ch == '$' || ch == '-' || ch == '_');
    }
    score += (letter ? 80 : 0) + (digit ? 10 : 0) + (allowed ? 40 : 0);
    if (!contains(c, " "))
        score += 10;
    if (c == "0")
        score += 20;
    if (score > bestScore) {
        bestScore = score;
        bestName = c;
    }
}

std::string findBestTableNameCandidateInBuffer(const uint8_t* data, size_t size)
{
    std::string best;
    int64_t bestScore = kRejected;
    if (!data)
        return best;
    forEachRun(data, size, false, 1, [&](std::string& candidate) { scoreTableNameCandidate(candidate, bestScore, best); });
    return best;
}

bool scanLayerColorMarker(const uint8_t* b, size_t n, int64_t s, size_t p, bool wantLineweight,
                          DwgLayerColorScan& out)
{
    if (!b)
        return false;
    const int64_t limit = std::min<int64_t>(s + 24, static_cast<int64_t>(n));
    for (int64_t o = s - 3; o + 7 <= limit; ++o) {
        if (o + 3 < 0)
            continue;
        const uint32_t v = b[o + 3] | (uint32_t(b[o + 4]) << 8) | (uint32_t(b[o + 5]) << 16);
        const uint8_t m = b[o + 6];
        if (m != 0xC2 && !(m == 0xC3 && v <= 255))
            continue;
        if (m == 0xC2) {
            out.trueColor = static_cast<int32_t>(v);
            out.hasTrueColor = true;
        } else {
            out.colorIndex = static_cast<int32_t>(v);
        }
        if (o + 1 >= 0 && (b[o + 2] & 0x0F) == 8) {
            const uint8_t tested = (b[o + 1] & 0x0F) == 0 ? b[o + 1] : b[o + 2];
            out.layerOff = (tested & 0x30) != 0;
        }
        if (wantLineweight && p < n) {
            const int h = o + 1 >= 0 && (b[o + 1] & 0x0F) == 0 ? (b[o + 2] >> 1) & 0x18 : 0;
            if (h == 0x18) {
                out.lineweight = -3;
            } else {
                const int index = h | ((b[p] >> 1) & 7);
                out.lineweight = index < 24 ? kDwgLineweights[index] : -3;
            }
        }
        return true;
    }
    return false;
}

bool tryExtractLineAtBitOffset(const uint8_t* data, size_t size, uint64_t bitOffset, bool ddEnd, LineEntity& out)
{
    BitReader r(data, size, bitOffset);
    LineEntity l;
    l.start.x = r.readBD();
    l.start.y = r.readBD();
    l.start.z = r.readBD();
    if (ddEnd) {
        l.end.x = r.readDD(l.start.x);
        l.end.y = r.readDD(l.start.y);
        l.end.z = r.readDD(l.start.z);
    } else {
        l.end.x = r.readBD();
        l.end.y = r.readBD();
        l.end.z = r.readBD();
    }
    for (double v : {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z})
        if (!std::isfinite(v) || std::fabs(v) > 1e8)
            return false;
    const double len = std::sqrt((l.end.x - l.start.x) * (l.end.x - l.start.x)
                                 + (l.end.y - l.start.y) * (l.end.y - l.start.y)
                                 + (l.end.z - l.start.z) * (l.end.z - l.start.z));
    if (!(len > 1e-6) || len > 1e8)
        return false;
    out = l;
    return true;
}

bool extract2DDPolylineFromByteAlignedBuffer(const uint8_t* data, size_t size, LWPolyline& out, size_t* offsetFound)
{
    if (!data || size < 40)
        return false;
    auto usable = [](double v) { return std::isfinite(v) && std::fabs(v) >= 1.0 && std::fabs(v) <= 1e8; };
    auto round6 = [](double v) { return std::round(v * 1e6) / 1e6; };
    for (size_t i = 0; i + 40 <= size; ++i) {
        BitReader r(data, size, static_cast<uint64_t>(i) * 8);
        std::array<double, 8> v{};
        bool ok = true;
        v[0] = r.readRD();
        ok = usable(v[0]);
        if (ok) {
            v[1] = r.readRD();
            ok = usable(v[1]);
        }
        for (int k = 2; ok && k < 8; ++k) {
            v[static_cast<size_t>(k)] = r.readDD(v[static_cast<size_t>(k - 2)]);
            ok = usable(v[static_cast<size_t>(k)]);
        }
        if (!ok)
            continue;
        std::array<double, 4> xs{}, ys{};
        for (size_t k = 0; k < 4; ++k) {
            xs[k] = round6(v[2 * k]);
            ys[k] = round6(v[2 * k + 1]);
        }
        std::array<double, 4> sx = xs, sy = ys;
        std::sort(sx.begin(), sx.end());
        std::sort(sy.begin(), sy.end());
        const double x0 = sx[0], x1 = sx[3], y0 = sy[0], y1 = sy[3];
        if (x1 - x0 < 1.0 || y1 - y0 < 1.0)
            continue;
        // Exactly two distinct values on each axis, and the four points are the four corners.
        if (sx[1] != x0 || sx[2] != x1 || sy[1] != y0 || sy[2] != y1)
            continue;
        std::array<std::pair<double, double>, 4> pts, corners = {{{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}}};
        for (size_t k = 0; k < 4; ++k)
            pts[k] = {xs[k], ys[k]};
        std::sort(pts.begin(), pts.end());
        if (pts != corners)
            continue;
        out = LWPolyline();
        out.closed = true;
        for (size_t k = 0; k < 4; ++k) {
            Vertex2D p;
            p.x = v[2 * k];
            p.y = v[2 * k + 1];
            out.vertices.push_back(p);
        }
        if (offsetFound)
            *offsetFound = i;
        return true;
    }
    return false;
}

} // namespace Corva
