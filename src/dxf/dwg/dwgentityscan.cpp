#include "dxf/dwg/dwgentityscan.h"

#include "dxf/dwg/dwgbitreader.h"
#include "dxf/dwg/dwgsalvage.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace Corva {

namespace {

constexpr double kBound = 1e8;
constexpr size_t kMaxTextBytes = 8192; // longer strings are never plausible texts

bool bounded(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kBound;
}

double length3(const Point3D& a, const Point3D& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double norm(const Point3D& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

bool unitOrZero(const Point3D& p)
{
    const double n = norm(p);
    return n < 0.000001 || (n >= 0.5 && n <= 1.5);
}

// Distance of a point outside the extent widened by twice its larger side, times 1000.
double boundsPenalty(const Bounds2D& b, double x, double y)
{
    if (!b.valid)
        return 0.0;
    const double m = 2.0 * std::max(std::max(b.maxX - b.minX, 1.0), std::max(b.maxY - b.minY, 1.0));
    auto outside = [m](double v, double lo, double hi) {
        if (v < lo - m)
            return lo - m - v;
        if (v > hi + m)
            return v - (hi + m);
        return 0.0;
    };
    return 1000.0 * (outside(x, b.minX, b.maxX) + outside(y, b.minY, b.maxY));
}

uint64_t lastOffset(size_t size, uint64_t cap, uint64_t span)
{
    const uint64_t bits = std::min<uint64_t>(static_cast<uint64_t>(size) * 8, cap);
    return bits >= span ? bits - span : 0;
}

// A string field read at the reader's position; a declared length beyond what any plausible
// text has is not read at all (the caller then salvages).
std::string readScanText(BitReader& r, bool utf16)
{
    BitReader peek = r;
    const int n = peek.readBS();
    if (n > static_cast<int>(kMaxTextBytes)) {
        r = peek;
        return {};
    }
    return utf16 ? r.readTU() : r.readTV();
}

// The salvaged text of one object, computed on first need only.
class SalvagedText
{
public:
    SalvagedText(const uint8_t* data, size_t size, bool allowLineBreaks)
        : m_data(data), m_size(size), m_lineBreaks(allowLineBreaks)
    {
    }
    const std::string& get()
    {
        if (!m_text)
            m_text = findBestTextCandidateInBuffer(m_data, m_size, m_lineBreaks);
        return *m_text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    bool m_lineBreaks;
    std::optional<std::string> m_text;
};

struct MTextLayout
{
    bool sizesFirst;
    bool swappedRectangle;
    bool widthFirstExtents;
};

constexpr MTextLayout kMTextLayouts[] = {
    {false, false, false}, {false, false, true}, {true, false, false},
    {true, false, true},   {false, true, false}, {false, true, true},
};

bool plausibleMTextNumbers(const MTextEntity& e)
{
    return bounded(e.insertion.x) && bounded(e.insertion.y) && bounded(e.insertion.z) && std::isfinite(e.height)
        && e.height > 0 && e.height <= 1e6 && std::isfinite(e.referenceWidth) && e.referenceWidth >= 0
        && e.referenceWidth <= kBound && std::isfinite(e.definedHeight) && e.definedHeight >= 0
        && e.definedHeight <= kBound && bounded(e.actualHeight) && bounded(e.actualWidth) && e.attachment >= 0
        && e.attachment <= 9 && e.drawingDirection >= 0 && e.drawingDirection <= 6
        && unitOrZero(e.xAxisDirection) && unitOrZero(e.extrusion);
}

bool plausibleTextNumbers(const TextEntity& e)
{
    return bounded(e.insertion.x) && bounded(e.insertion.y) && bounded(e.elevation) && std::isfinite(e.height)
        && e.height > 0 && e.height <= 1e6 && std::isfinite(e.rotation);
}

// The first plausible candidate, replaced only by a strictly better score.
template <typename T>
struct BestCandidate
{
    bool have = false;
    double score = 0.0;
    T value;
    uint64_t offset = 0;

    void offer(T&& candidate, double candidateScore, uint64_t at)
    {
        if (have && !(candidateScore > score))
            return;
        have = true;
        score = candidateScore;
        value = std::move(candidate);
        offset = at;
    }
};

} // namespace

void readDwgR2000LinePoints(BitReader& r, LineEntity& e)
{
    const bool zIsZero = r.readB();
    e.start.x = r.readRD();
    e.end.x = r.readDD(e.start.x);
    e.start.y = r.readRD();
    e.end.y = r.readDD(e.start.y);
    if (!zIsZero) {
        e.start.z = r.readRD();
        e.end.z = r.readDD(e.start.z);
    }
}

uint8_t readDwgR2000TextHead(BitReader& r, TextEntity& e)
{
    const uint8_t df = r.readRC();
    if (!(df & 0x01))
        e.elevation = r.readRD();
    e.insertion.x = r.readRD();
    e.insertion.y = r.readRD();
    e.insertion.z = e.elevation;
    e.alignment = e.insertion;
    if (!(df & 0x02)) {
        e.alignment.x = r.readDD(e.insertion.x);
        e.alignment.y = r.readDD(e.insertion.y);
    }
    r.readBE(e.extrusion.x, e.extrusion.y, e.extrusion.z);
    e.thickness = r.readBT();
    if (!(df & 0x04)) {
        e.oblique = r.readRD();
        e.obliqueSet = true;
    }
    if (!(df & 0x08))
        e.rotation = r.readRD();
    e.height = r.readRD();
    if (!(df & 0x10)) {
        e.widthFactor = r.readRD();
        e.widthFactorSet = true;
    }
    return df;
}

bool isReasonableLineGeometry(const LineEntity& l)
{
    for (double v : {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z})
        if (!bounded(v))
            return false;
    const double len = length3(l.start, l.end);
    return std::isfinite(len) && len > 0.000001 && len <= kBound;
}

bool isReasonableTextEntity(const TextEntity& e)
{
    return bounded(e.insertion.x) && bounded(e.insertion.y) && bounded(e.insertion.z) && std::isfinite(e.height)
        && e.height > 0 && e.height <= 1e6 && std::isfinite(e.rotation) && isReasonableTextString(e.value);
}

bool isReasonableMTextEntity(const MTextEntity& e)
{
    return plausibleMTextNumbers(e) && isReasonableTextString(e.contents);
}

uint64_t dwgEntityScanOffsets(int type, size_t size)
{
    switch (type) {
    case 19: return size < 24 ? 0 : lastOffset(size, 8192, 48) + 1;
    case 18: return size < 16 ? 0 : lastOffset(size, 512, 32) + 1;
    case 1: return size < 24 ? 0 : lastOffset(size, 1024, 64) + 1;
    case 44: return size < 32 ? 0 : (lastOffset(size, 16384, 96) + 1) * 6;
    default: return 0;
    }
}

bool extractLineFromBuffer(const uint8_t* data, size_t size, LineEntity& out, uint64_t& bitOffset,
                           const Bounds2D& bounds)
{
    if (!data || size < 24)
        return false;
    const uint64_t last = lastOffset(size, 8192, 48);
    BestCandidate<LineEntity> best;
    for (uint64_t o = 0; o <= last; ++o) {
        BitReader r(data, size, o);
        LineEntity c;
        readDwgR2000LinePoints(r, c);
        if (!isReasonableLineGeometry(c)) {
            c = LineEntity();
            if (!tryExtractLineAtBitOffset(data, size, o, true, c) && !tryExtractLineAtBitOffset(data, size, o, false, c))
                continue;
        }
        const double score = std::fabs(c.start.x) + std::fabs(c.start.y) + std::fabs(c.end.x) + std::fabs(c.end.y)
            + length3(c.start, c.end) - boundsPenalty(bounds, c.start.x, c.start.y)
            - boundsPenalty(bounds, c.end.x, c.end.y);
        best.offer(std::move(c), score, o);
    }
    if (!best.have)
        return false;
    out = LineEntity();
    out.start = best.value.start;
    out.end = best.value.end;
    bitOffset = best.offset;
    return true;
}

bool extractCircleFromBuffer(const uint8_t* data, size_t size, CircleEntity& out, uint64_t& bitOffset,
                             const Bounds2D& bounds)
{
    if (!data || size < 16)
        return false;
    const uint64_t last = lastOffset(size, 512, 32);
    BestCandidate<CircleEntity> best;
    for (uint64_t o = 0; o <= last; ++o) {
        BitReader r(data, size, o);
        CircleEntity c;
        c.center.x = r.readBD();
        c.center.y = r.readBD();
        c.center.z = r.readBD();
        c.radius = r.readBD();
        if (!bounded(c.center.x) || !bounded(c.center.y) || !bounded(c.center.z) || !std::isfinite(c.radius)
            || !(c.radius > 0) || c.radius > kBound)
            continue;
        const double score = c.radius + std::fabs(c.center.x) + std::fabs(c.center.y) + std::fabs(c.center.z)
            - boundsPenalty(bounds, c.center.x, c.center.y);
        best.offer(std::move(c), score, o);
    }
    if (!best.have)
        return false;
    out = std::move(best.value);
    bitOffset = best.offset;
    return true;
}

bool extractTextFromBuffer(const uint8_t* data, size_t size, bool utf16, TextEntity& out, const Bounds2D& bounds)
{
    if (!data || size < 24)
        return false;
    // The salvaged text is the best readable run of the whole object, found once: searching the
    // rest of the data again at every offset would make a damaged object cost its size times
    // the number of offsets.
    SalvagedText salvage(data, size, false);
    const uint64_t last = lastOffset(size, 1024, 64);
    BestCandidate<TextEntity> best;
    for (uint64_t o = 0; o <= last; ++o) {
        BitReader r(data, size, o);
        TextEntity c;
        readDwgR2000TextHead(r, c);
        if (!plausibleTextNumbers(c))
            continue;
        const uint64_t textAt = r.bitPos;
        c.value = readScanText(r, utf16);
        if (!isReasonableTextString(c.value) && textAt / 8 < size)
            c.value = salvage.get();
        if (!isReasonableTextString(c.value))
            continue;
        const double score = c.height + 100.0 * static_cast<double>(c.value.size())
            - boundsPenalty(bounds, c.insertion.x, c.insertion.y);
        best.offer(std::move(c), score, o);
    }
    if (!best.have)
        return false;
    out = std::move(best.value);
    out.obliqueSet = out.widthFactorSet = false;
    return true;
}

bool extractMTextFromBuffer(const uint8_t* data, size_t size, bool utf16, bool r2007Layout, MTextEntity& out,
                            const Bounds2D& bounds)
{
    if (!data || size < 32)
        return false;
    SalvagedText salvage(data, size, true);
    const uint64_t last = lastOffset(size, 16384, 96);
    BestCandidate<MTextEntity> best;
    for (uint64_t o = 0; o <= last; ++o) {
        BestCandidate<MTextEntity> row;
        for (const MTextLayout& layout : kMTextLayouts) {
            if (layout.swappedRectangle && !r2007Layout)
                continue;
            BitReader r(data, size, o);
            MTextEntity c;
            c.insertion = {r.readBD(), r.readBD(), r.readBD()};
            c.extrusion = {r.readBD(), r.readBD(), r.readBD()};
            c.xAxisDirection = {r.readBD(), r.readBD(), r.readBD()};
            if (layout.swappedRectangle) {
                c.definedHeight = r.readBD();
                c.referenceWidth = r.readBD();
                c.height = r.readBD();
            } else if (layout.sizesFirst) {
                c.height = r.readBD();
                c.referenceWidth = r.readBD();
                if (r2007Layout)
                    c.definedHeight = r.readBD();
            } else {
                c.referenceWidth = r.readBD();
                if (r2007Layout)
                    c.definedHeight = r.readBD();
                c.height = r.readBD();
            }
            c.referenceWidthSet = std::isfinite(c.referenceWidth) && c.referenceWidth > 1e-12;
            c.attachment = r.readBS();
            c.drawingDirection = r.readBS();
            if (layout.widthFirstExtents) {
                c.actualWidth = r.readBD();
                c.actualHeight = r.readBD();
            } else {
                c.actualHeight = r.readBD();
                c.actualWidth = r.readBD();
            }
            if (!plausibleMTextNumbers(c))
                continue;
            c.contents = readScanText(r, utf16);
            if (!isReasonableTextString(c.contents))
                c.contents = salvage.get();
            if (!isReasonableTextString(c.contents))
                continue;
            const double score = c.referenceWidth + c.height + 100.0 * static_cast<double>(c.contents.size());
            row.offer(std::move(c), score, o);
        }
        if (!row.have)
            continue;
        const double score = row.score - boundsPenalty(bounds, row.value.insertion.x, row.value.insertion.y);
        best.offer(std::move(row.value), score, o);
    }
    if (!best.have)
        return false;
    out = std::move(best.value);
    return true;
}

} // namespace Corva
