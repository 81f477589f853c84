#include "dxf/dwg/dwgobjects.h"

#include "dxf/dwg/dwgentityscan.h"
#include "dxf/dwg/dwgsalvage.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <unordered_set>
#include <cstdio>
#include <cstdlib>

namespace Corva {

namespace {

constexpr double kMaxCoordinate = 1e8;
constexpr uint64_t kMaxObjectBytes = 64ull << 20;

bool plausible(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

bool plausiblePoint(const Point3D& p)
{
    return plausible(p.x) && plausible(p.y) && plausible(p.z);
}

// Code-page bytes of pre-2007 strings: ASCII stays, the upper half is taken as Latin-1.
std::string codePageToUtf8(const std::string& s)
{
    bool ascii = true;
    for (unsigned char c : s)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return s;
    std::string out;
    out.reserve(s.size() + 8);
    for (unsigned char c : s)
        appendUtf16UnitAsUtf8(out, c);
    return out;
}

int lineweightFromIndex(int index)
{
    if (index >= 0 && index < 24)
        return kDwgLineweights[index];
    if (index == 29)
        return -1;
    if (index == 30)
        return -2;
    return -3;
}

// Upper bound for a count whose elements take at least `minBits` bits each.
uint64_t boundedCount(uint64_t declared, const BitReader& r, uint64_t minBits)
{
    const uint64_t fit = r.bitsLeft() / (minBits ? minBits : 1);
    return std::min(declared, fit);
}

// The 64-flag, xref index and xref-dependent flag of a table entry; from 2007 on the two
// flags are folded into the one bit-short.
void skipTableEntryFlags(BitReader& r, const DwgVersionFlags& f)
{
    if (f.r2007) {
        r.readBS();
        return;
    }
    r.readB();
    r.readBS();
    r.readB();
}

Point3D read3BD(BitReader& r)
{
    Point3D p;
    p.x = r.readBD();
    p.y = r.readBD();
    p.z = r.readBD();
    return p;
}

Point3D readBEPoint(BitReader& r)
{
    Point3D p;
    r.readBE(p.x, p.y, p.z);
    return p;
}

// Centre, radius, thickness and extrusion of a circle or arc; true when they are plausible.
template <typename Round>
bool readRound(BitReader& r, Round& e)
{
    e.center = read3BD(r);
    e.radius = r.readBD();
    e.thickness = r.readBT();
    e.extrusion = readBEPoint(r);
    return plausiblePoint(e.center) && std::isfinite(e.radius) && e.radius > 0 && e.radius <= kMaxCoordinate;
}

double lengthOfPolyline(const LWPolyline& pl)
{
    const auto& v = pl.vertices;
    double total = 0.0;
    const size_t n = v.size();
    const size_t segments = pl.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vertex2D& a = v[i];
        const Vertex2D& b = v[(i + 1) % n];
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        if (std::fabs(a.bulge) > 1e-12 && std::isfinite(a.bulge)) {
            const double theta = 4.0 * std::atan(a.bulge);
            const double s = std::sin(theta / 2.0);
            total += std::fabs(s) > 1e-15 ? std::fabs(chord * (theta / 2.0) / s) : chord;
        } else {
            total += chord;
        }
    }
    return total;
}

} // namespace

bool isReasonablePolylineGeometry(const LWPolyline& pl)
{
    const size_t n = pl.vertices.size();
    if (n < 2 || n > 100000)
        return false;
    bool big = false;
    double area2 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Vertex2D& v = pl.vertices[i];
        if (!plausible(v.x) || !plausible(v.y))
            return false;
        if (std::fabs(v.x) >= 1.0 || std::fabs(v.y) >= 1.0)
            big = true;
        const Vertex2D& w = pl.vertices[(i + 1) % n];
        area2 += v.x * w.y - w.x * v.y;
    }
    if (!big && !pl.blockOwned)
        return false;
    const double len = lengthOfPolyline(pl);
    if (!std::isfinite(len) || len <= 0.0 || len > 1e9)
        return false;
    return std::isfinite(area2) && std::fabs(area2) / 2.0 <= 1e16;
}

DwgVersionFlags DwgVersionFlags::fromVersion(const std::string& version)
{
    const std::string v = version.substr(0, std::min<size_t>(6, version.size()));
    DwgVersionFlags f;
    f.r13r14 = v < std::string("AC1015");
    f.r2004 = v >= std::string("AC1018");
    f.r2007 = v >= std::string("AC1021");
    f.r2010 = v >= std::string("AC1024");
    f.r2013 = v >= std::string("AC1027");
    f.r2018 = v >= std::string("AC1032");
    return f;
}

void DwgDrawingLists::clearLists()
{
    *this = DwgDrawingLists();
}

std::vector<DwgObjectMapEntry> readDwgObjectMap(const uint8_t* data, size_t size, size_t start, size_t end)
{
    std::vector<DwgObjectMapEntry> map;
    if (!data || end > size || start >= end)
        return map;
    size_t p = start;
    while (p + 2 < end) {
        const size_t s = (static_cast<size_t>(data[p]) << 8) | data[p + 1];
        if (s < 3)
            break;
        const size_t sectionEnd = std::min(p + s, end);
        BitReader r(data, sectionEnd, (p + 2) * 8);
        uint64_t handle = 0;
        int64_t offset = 0;
        while (r.bitPos < sectionEnd * 8) {
            const uint32_t dh = r.readUMC();
            const int32_t doff = r.readMC();
            if (dh == 0 && doff == 0)
                break;
            handle += dh;
            offset += doff;
            if (offset >= 0)
                map.push_back({handle, static_cast<uint64_t>(offset)});
        }
        p = p + s + 2;
    }
    return map;
}

bool dwgStringStreamStart(const BitReader& r, uint64_t endBit, uint64_t& start)
{
    if (endBit <= 16 || endBit > r.bitSize())
        return false;
    BitReader probe = r;
    probe.bitPos = endBit - 1;
    if (!probe.readB())
        return false;
    probe.bitPos = endBit - 17;
    const uint16_t first = probe.readRS();
    uint64_t size = first;
    uint64_t base = endBit - 17;
    if (first & 0x8000) {
        if (endBit < 33)
            return false;
        probe.bitPos = endBit - 33;
        const uint16_t second = probe.readRS();
        size = (static_cast<uint64_t>(second) << 15) | (first & 0x7FFF);
        base = endBit - 33;
    }
    if (size > base)
        return false;
    start = base - size;
    return true;
}

std::vector<DwgClass> readDwgClassRecords(BitReader& r, const DwgVersionFlags& flags, BitReader* strings,
                                          int maxRecords, bool withCounts)
{
    std::vector<DwgClass> classes;
    auto text = [&]() -> std::string {
        if (flags.r2007)
            return strings ? strings->readTU() : std::string();
        return codePageToUtf8(r.readTV());
    };
    for (int i = 0; i < maxRecords && r.bitsLeft() >= 33; ++i) {
        DwgClass c;
        c.classNumber = r.readBS();
        c.proxyFlags = r.readBS();
        c.applicationName = text();
        c.className = text();
        c.dxfName = text();
        c.wasZombie = r.readB();
        c.itemClassId = r.readBS();
        if (withCounts) {
            r.readBL();
            r.readBL();
            r.readBL();
            r.readBL();
            r.readBL();
        }
        const bool numbered = c.classNumber >= 500 && c.classNumber <= 999;
        if (!numbered && c.dxfName.empty() && c.className.empty())
            break;
        classes.push_back(std::move(c));
    }
    return classes;
}

void tallyDwgEntityTypeForCount(DwgEntityCounts& counts, int type, int lwpolylineType, int hatchClass)
{
    switch (type) {
    case 15: case 16: case 17: case 18: case 19: case 27: case 35: case 36: case 77:
        ++counts.geometryCount;
        return;
    case 1: case 44:
        ++counts.textCount;
        return;
    case 78:
        ++counts.hatchCount;
        return;
    default:
        break;
    }
    if (type == lwpolylineType)
        ++counts.geometryCount;
    else if (hatchClass > 0 && type == hatchClass)
        ++counts.hatchCount;
}

namespace {

void skipRawHandle(BitReader& r)
{
    const int count = r.readRC() & 0x0F;
    r.bitPos += static_cast<uint64_t>(count) * 8;
}

// The common data of a table record, walked strictly; false on anything implausible. Sets the
// object's bit size when the data carries it (0 otherwise).
bool walkTableCommonData(BitReader& r, const DwgVersionFlags& f, uint64_t& objectBits)
{
    objectBits = 0;
    if (!f.r2010 && !f.r13r14)
        objectBits = r.readRL();
    skipRawHandle(r);
    for (int i = 0; i < 100; ++i) {
        if (r.bitsLeft() < 16)
            return false;
        const int16_t eedSize = r.readBS();
        if (eedSize == 0)
            break;
        if (eedSize < 0 || eedSize > 10000)
            return false;
        skipRawHandle(r);
        if (r.bitsLeft() < static_cast<uint64_t>(eedSize) * 8)
            return false;
        r.bitPos += static_cast<uint64_t>(eedSize) * 8;
    }
    if (f.r13r14)
        objectBits = r.readRL();
    if (r.bitsLeft() < 4)
        return false;
    switch (r.readBB()) {
    case 0:
        if (r.readRL() > 1000)
            return false;
        break;
    case 1:
        r.readRC();
        break;
    default:
        break;
    }
    if (f.r2004) {
        if (r.bitsLeft() < 1)
            return false;
        r.readB();
    }
    if (f.r2013) {
        if (r.bitsLeft() < 1)
            return false;
        r.readB();
    }
    return true;
}

bool cleanTableName(const std::string& name)
{
    if (name.empty() || name.size() > 256)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 1 && u <= 31;
    });
}

} // namespace

namespace {

// What the second reading of a table record shares for LAYER and STYLE: the common data walked
// strictly, the name position 8 bits further on, the end of the data stream (where the handle
// stream starts) and, from 2007 on, the string stream.
struct TableRecordHead
{
    BitReader r;
    uint64_t namePos = 0;
    uint64_t dataEnd = 0;
    BitReader strings;
};

bool readTableRecordHead(const uint8_t* data, size_t size, uint64_t commonBit, const DwgVersionFlags& f,
                         uint64_t handleStreamBits, TableRecordHead& head)
{
    if (!data || size < 8)
        return false;
    head.r = BitReader(data, size, commonBit);
    uint64_t objectBits = 0;
    if (!walkTableCommonData(head.r, f, objectBits) || head.r.bitsLeft() < 8)
        return false;
    head.r.bitPos += 8;
    head.namePos = head.r.bitPos;
    const uint64_t bitLength = static_cast<uint64_t>(size) * 8;
    head.dataEnd = bitLength;
    if (f.r2010) {
        if (handleStreamBits != 0 && handleStreamBits <= bitLength)
            head.dataEnd = bitLength - handleStreamBits;
    } else if (objectBits != 0) {
        head.dataEnd = std::min(objectBits, bitLength);
    }
    if (f.r2007) {
        uint64_t start = 0;
        if (!dwgStringStreamStart(head.r, head.dataEnd, start))
            return false;
        head.strings = BitReader(data, size, start);
    }
    return true;
}

std::string readTableRecordString(TableRecordHead& head, const DwgVersionFlags& f)
{
    return f.r2007 ? head.strings.readTU() : codePageToUtf8(head.r.readTV());
}

// Big-font files are shape files; anything else in that field is noise.
bool plausibleBigFontName(const std::string& s)
{
    if (s.size() < 5 || s.size() > 255 || !cleanTableName(s))
        return false;
    size_t end = s.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(s[end - 1])))
        --end;
    if (end < 4)
        return false;
    std::string ext = s.substr(end - 4, 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".shx";
}

// A damaged drawing can hold any number of such layers: the diagnostic stops after a fixed
// number of lines per process.
constexpr int kMaxLayerColourDiagLines = 64;
std::atomic<int> g_layerColourDiagLines{0};

void diagnoseUndecodedLayerColour(const std::string& name, size_t afterFlagByte, const uint8_t* data, size_t size)
{
    if (!std::getenv("CORVA_DWG_DIAG"))
        return;
    if (g_layerColourDiagLines.fetch_add(1, std::memory_order_relaxed) >= kMaxLayerColourDiagLines)
        return;
    const std::string line = dwgLayerColourDiagLine(name, afterFlagByte, data, size);
    std::fputs(line.c_str(), stderr);
}

} // namespace

std::string dwgLayerColourDiagLine(const std::string& name, size_t afterFlagByte, const uint8_t* data, size_t size)
{
    std::string window;
    if (data) {
        const size_t end = std::min(afterFlagByte + 32, size);
        char hex[4];
        for (size_t i = afterFlagByte; i < end; ++i) {
            std::snprintf(hex, sizeof hex, "%02x ", data[i]);
            window += hex;
        }
    }
    const std::string shownName = name.substr(0, std::min<size_t>(name.size(), 256));
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "  [diag-nocmc] %-28s afterFlagByte=%zu win=[%s]\n", shownName.c_str(),
                  afterFlagByte, window.c_str());
    return buffer;
}

bool parseDwgLayerRecordFallback(const uint8_t* data, size_t size, uint64_t commonBit, const DwgVersionFlags& f,
                                 uint64_t handleStreamBits, DwgLayerRecordInfo& layer, uint64_t ownHandle,
                                 std::vector<uint64_t>* linetypeCandidates)
{
    TableRecordHead head;
    if (!readTableRecordHead(data, size, commonBit, f, handleStreamBits, head))
        return false;
    const uint64_t p = head.namePos;
    const std::string name = readTableRecordString(head, f);
    if (!cleanTableName(name))
        return false;
    if (f.r2007 && linetypeCandidates && head.dataEnd < head.r.bitSize()) {
        // The handle stream holds the linetype among the layer's other references; which one it
        // is cannot be told here, so every one is offered.
        BitReader h(data, size, head.dataEnd);
        for (int i = 0; i < 16 && h.bitsLeft() >= 8; ++i) {
            const uint64_t handle = resolveHandleAbsolute(h.readHandle(), ownHandle);
            if (handle != 0)
                linetypeCandidates->push_back(handle);
        }
    }
    BitReader& r = head.r;
    if (r.bitsLeft() < 16)
        return false;
    r.readB();
    if (!f.r2004)
        r.readBS();
    r.readB();
    const int flags = static_cast<uint16_t>(r.readBS());
    int colour = 7;
    int32_t trueColor = 0;
    bool hasTrueColor = false;
    int lineweight = -3;
    bool frozenOrOff = false;
    const uint64_t b = (p + 7) / 8;
    if (!f.r2004) {
        const int index = (flags >> 5) & 0x1F;
        if (index < 24)
            lineweight = kDwgLineweights[index];
        frozenOrOff = (flags & 3) != 0;
        colour = r.readBS();
        if (colour < -256 || colour > 256) {
            diagnoseUndecodedLayerColour(name, static_cast<size_t>(b), data, size);
            return false;
        }
    } else {
        DwgLayerColorScan scan;
        bool found = b > 0 && scanLayerColorMarker(data, size, static_cast<int64_t>(b), b - 1, true, scan);
        if (!found && p + 7 >= 32 && size > b + 4) {
            // The record may sit at any bit alignment: search copies of the window shifted by
            // one to seven bits.
            const size_t from = b - 4;
            const size_t to = std::min<size_t>(b + 44, size);
            std::vector<uint8_t> shifted(to - from);
            for (int k = 1; k <= 7 && !found; ++k) {
                for (size_t i = from; i < to; ++i) {
                    const uint8_t next = i + 1 < to ? data[i + 1] : 0;
                    shifted[i - from] = static_cast<uint8_t>((data[i] << k) | (next >> (8 - k)));
                }
                scan = DwgLayerColorScan();
                found = scanLayerColorMarker(shifted.data(), shifted.size(), 4, shifted.size(), false, scan);
            }
        }
        if (!found) {
            diagnoseUndecodedLayerColour(name, static_cast<size_t>(b), data, size);
            return false;
        }
        colour = scan.colorIndex;
        trueColor = scan.trueColor;
        hasTrueColor = scan.hasTrueColor;
        lineweight = scan.lineweight;
        frozenOrOff = scan.layerOff;
    }
    if (frozenOrOff)
        colour = colour == 0 ? -7 : -std::abs(colour);
    layer.valid = true;
    layer.name = name;
    layer.colorIndex = colour;
    layer.hasTrueColor = hasTrueColor;
    layer.trueColor = trueColor;
    layer.lineweight = lineweight;
    return true;
}

bool parseDwgStyleRecordFallback(const uint8_t* data, size_t size, uint64_t commonBit, const DwgVersionFlags& f,
                                 uint64_t handleStreamBits, DxfTextStyleRecord& style)
{
    TableRecordHead head;
    if (!readTableRecordHead(data, size, commonBit, f, handleStreamBits, head))
        return false;
    const std::string name = readTableRecordString(head, f);
    if (!cleanTableName(name))
        return false;
    std::string font;
    std::string bigFont;
    if (f.r2007) {
        font = head.strings.readTU();
        bigFont = head.strings.readTU();
    } else {
        BitReader& r = head.r;
        if (r.bitsLeft() < 32)
            return false;
        r.readB();
        if (!f.r2004)
            r.readBS();
        r.readB(); // xref dependent
        r.readB(); // vertical
        r.readB(); // shape file
        // Heights, width, oblique and generation are not trusted from a damaged record.
        r.readBD();
        r.readBD();
        r.readBD();
        r.readRC();
        r.readBD();
        font = codePageToUtf8(r.readTV());
        if (r.bitsLeft() >= 8)
            bigFont = codePageToUtf8(r.readTV());
    }
    if (!font.empty() && !cleanTableName(font))
        return false;
    if (!plausibleBigFontName(bigFont))
        bigFont.clear();
    style.name = name;
    style.fontFile = font;
    style.bigFontFile = bigFont;
    return true;
}

void readDwgMTextBackground(BitReader& r, const DwgVersionFlags& f, MTextEntity& e)
{
    if (r.bitsLeft() <= 1)
        return;
    BitReader copy = r;
    const uint32_t bg = copy.readBL();
    if (bg < 1 || bg > 31)
        return;
    e.backgroundFlags = static_cast<int32_t>(bg);
    if ((bg & 1) || (f.r2018 && bg > 15)) {
        e.backgroundScale = copy.readBD();
        const int16_t index = copy.readBS();
        const uint32_t rgb = copy.readBL();
        const uint8_t names = copy.readRC();
        if (!f.r2007) {
            if (names & 1)
                copy.readTV();
            if (names & 2)
                copy.readTV();
        }
        const uint8_t kind = static_cast<uint8_t>(rgb >> 24);
        if (kind == 0xC2)
            e.backgroundTrueColor = static_cast<int32_t>(rgb & 0xFFFFFF);
        else
            e.backgroundColorIndex = kind == 0xC3 ? static_cast<int32_t>(rgb & 0xFF) : index;
        copy.readBL(); // transparency
    }
    if (!std::isfinite(e.backgroundScale) || e.backgroundScale > 10.0) {
        e.backgroundFlags = 0;
        return;
    }
    r = copy;
}

uint8_t readDwgAttributeFlags(BitReader& r, const DwgVersionFlags& f)
{
    if (f.r2010)
        r.readRC(); // attribute version
    if (f.r2018 && r.readRC() != 1)
        return 0; // a multi-line attribute: its own layout follows
    if (!f.r2007)
        r.readTV(); // tag
    r.readBS();     // field length
    return r.readRC();
}

struct DwgObjectWalker::Object
{
    BitReader r;
    BitReader strings;
    bool hasStrings = false;
    uint64_t commonBit = 0; // first bit after the type
    uint64_t handleStart = 0;
    int type = 0;
    uint64_t handle = 0;
    bool isEntity = false;
    int entmode = 2;
    uint32_t numReactors = 0;
    bool xdicMissing = false;
    bool nolinks = true;
    bool byLayerLt = true;
    int ltypeFlags = 0;
    int plotFlags = 0;
    int materialFlags = 0;
    int visualStyles = 0;
    bool colorHasHandle = false;
    DwgEntityCommon common;
    BitReader h; // handle stream, after the common handles

    std::string text(const DwgVersionFlags& f)
    {
        if (f.r2007)
            return hasStrings ? strings.readTU() : std::string();
        return codePageToUtf8(r.readTV());
    }
    uint64_t nextHandle() { return resolveHandleAbsolute(h.readHandle(), handle); }
};

DwgObjectWalker::DwgObjectWalker(DwgDrawingLists& lists, std::vector<LWPolyline>& result,
                                 const DwgReadOptions& options, const DwgVersionFlags& flags,
                                 const DwgReadLimits& limits)
    : m_lists(lists), m_result(result), m_options(options), m_flags(flags), m_limits(limits)
{
    for (const DwgClass& c : m_lists.classes) {
        if (c.dxfName == "LWPOLYLINE")
            m_lwpolylineClasses.push_back(c.classNumber);
        else if (c.dxfName == "HATCH")
            m_hatchClasses.push_back(c.classNumber);
    }
    if (!m_lwpolylineClasses.empty())
        m_lwpolylineType = m_lwpolylineClasses.front();
    if (!m_hatchClasses.empty())
        m_hatchType = m_hatchClasses.front();
}

void DwgObjectWalker::walk(const uint8_t* buffer, size_t size, const std::vector<DwgObjectMapEntry>& map)
{
    // Overlapping objects of a forged map could make the walk quadratic: the bytes decoded are
    // budgeted, and an offset or handle met before is not decoded again.
    const uint64_t budget = m_limits.workBudgetBytes ? m_limits.workBudgetBytes
                                                     : static_cast<uint64_t>(size) * 4 + (1u << 20);
    uint64_t spent = 0;
    m_scanLimit = kBaseScanOffsets + static_cast<uint64_t>(size) * 8;
    std::unordered_set<uint64_t> seenOffsets;
    std::unordered_set<uint64_t> seenHandles;
    seenOffsets.reserve(std::min<size_t>(map.size(), size));
    size_t counter = 0;
    for (const DwgObjectMapEntry& e : map) {
        if ((++counter & 0xFF) == 0) {
            if (m_limits.cancelled()) {
                m_cancelled = true;
                return;
            }
            if (m_limits.progress)
                m_limits.progress->store(static_cast<int>(counter * 100 / map.size()), std::memory_order_relaxed);
        }
        if (e.offset >= size)
            continue;
        if (!seenOffsets.insert(e.offset).second)
            continue;
        if (e.handle != 0 && !seenHandles.insert(e.handle).second)
            continue;
        BitReader probe(buffer, size, e.offset * 8);
        const uint64_t objectSize = probe.readMS();
        spent += std::min<uint64_t>(objectSize, size - e.offset) + 1;
        if (spent > budget) {
            m_stoppedByBudget = true;
            return;
        }
        decodeObjectAt(buffer, size, e.offset, e.handle);
    }
}

bool DwgObjectWalker::decodableType(int type) const
{
    switch (type) {
    case 1: case 2: case 7: case 10: case 11: case 15: case 16: case 17: case 18: case 19: case 20: case 21:
    case 22: case 23: case 24: case 25: case 26: case 27: case 28: case 31: case 32: case 35: case 36:
    case 44: case 49: case 51: case 53: case 57: case 77: case 78:
        return true;
    default:
        return type >= 500
            && (std::find(m_lwpolylineClasses.begin(), m_lwpolylineClasses.end(), type) != m_lwpolylineClasses.end()
                || std::find(m_hatchClasses.begin(), m_hatchClasses.end(), type) != m_hatchClasses.end());
    }
}

void DwgObjectWalker::scan(const uint8_t* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    const uint64_t budget = m_limits.workBudgetBytes ? m_limits.workBudgetBytes
                                                     : static_cast<uint64_t>(size) * 4 + (1u << 20);
    m_scanLimit = kBaseScanOffsets + static_cast<uint64_t>(size) * 8;
    uint64_t spent = 0;
    std::unordered_set<uint64_t> seenHandles;
    for (size_t at = 0; at < size;) {
        if ((at & 0xFFFF) == 0) {
            if (m_limits.cancelled()) {
                m_cancelled = true;
                return;
            }
            if (m_limits.progress)
                m_limits.progress->store(static_cast<int>(static_cast<uint64_t>(at) * 100 / size),
                                         std::memory_order_relaxed);
        }
        BitReader framing(buffer, size, static_cast<uint64_t>(at) * 8);
        const uint64_t objectSize = framing.readMS();
        const uint64_t handleBits = m_flags.r2010 ? framing.readUMC() : 0;
        const uint64_t startByte = framing.bitPos / 8;
        const bool fits = objectSize >= 1 && objectSize <= 65536 && (framing.bitPos & 7) == 0 && startByte <= size
            && objectSize <= size - startByte && handleBits <= objectSize * 8;
        if (!fits) {
            ++at;
            continue;
        }
        BitReader head(buffer + startByte, objectSize);
        const int type = m_flags.r2010 ? head.readBOT() : head.readBS();
        if (!decodableType(type)) {
            ++at;
            continue;
        }
        // Objects of one handle are decoded once: a stray match inside data cannot repeat them.
        if (!m_options.countOnly) {
            if (!m_flags.r2010 && !m_flags.r13r14)
                head.readRL();
            const BitReader::Handle own = head.readHandle();
            if (own.value == 0 || !seenHandles.insert(own.value).second) {
                ++at;
                continue;
            }
        }
        spent += objectSize + 1;
        if (spent > budget) {
            m_stoppedByBudget = true;
            return;
        }
        decodeObjectAt(buffer, size, at, 0);
        at = static_cast<size_t>(startByte + objectSize);
    }
}

bool DwgObjectWalker::decodeObjectAt(const uint8_t* buffer, size_t size, uint64_t offset, uint64_t mapHandle)
{
    if (!buffer || offset >= size)
        return false;
    BitReader framing(buffer, size, offset * 8);
    const uint64_t objectSize = framing.readMS();
    uint64_t handleBits = 0;
    if (m_flags.r2010)
        handleBits = framing.readUMC();
    if (objectSize == 0 || objectSize > kMaxObjectBytes || (framing.bitPos & 7) != 0)
        return false;
    const uint64_t startByte = framing.bitPos / 8;
    if (startByte > size || objectSize > size - startByte)
        return false;

    Object o;
    o.r = BitReader(buffer + startByte, objectSize);
    BitReader& r = o.r;
    o.type = m_flags.r2010 ? r.readBOT() : r.readBS();
    o.commonBit = r.bitPos;
    if (m_options.countOnly) {
        tallyDwgEntityTypeForCount(m_lists.counts, o.type, m_lwpolylineType,
                                   m_hatchClasses.empty() ? -1 : m_hatchClasses.front());
        return true;
    }
    // R13 and R14 objects carry their bit size after the extended data instead (read there).
    if (m_flags.r2010) {
        o.handleStart = handleBits <= objectSize * 8 ? objectSize * 8 - handleBits : objectSize * 8;
    } else if (!m_flags.r13r14) {
        o.handleStart = std::min<uint64_t>(r.readRL(), objectSize * 8);
    }
    const BitReader::Handle own = r.readHandle();
    o.handle = own.value != 0 ? own.value : mapHandle;
    o.common.handle = o.handle;
    (void)mapHandle;

    // Extended entity data: skipped, each entry bounded by the bytes left.
    for (int i = 0; i < 4096; ++i) {
        if (r.bitsLeft() < 16)
            break;
        const int16_t eedSize = r.readBS();
        if (eedSize == 0)
            break;
        if (eedSize < 0 || static_cast<uint64_t>(eedSize) * 8 > r.bitsLeft())
            return false;
        r.readHandle();
        r.bitPos += static_cast<uint64_t>(eedSize) * 8;
    }
    if (m_flags.r2007) {
        uint64_t start = 0;
        if (dwgStringStreamStart(r, o.handleStart, start)) {
            o.hasStrings = true;
            o.strings = BitReader(r.data, r.size, start);
        }
    }
    try {
        decode(o);
    } catch (...) {
        // A decoder that runs out of memory drops its object; the walk goes on.
    }
    return true;
}

bool DwgObjectWalker::allowScan(int type, uint64_t objectBytes)
{
    const uint64_t cost = dwgEntityScanOffsets(type, static_cast<size_t>(objectBytes));
    if (cost == 0 || m_scanSpent + cost > m_scanLimit)
        return false;
    m_scanSpent += cost;
    return true;
}

namespace {

// The first record of a name wins; the handle maps to the name either way.
void fileTextStyle(DwgDrawingLists& lists, uint64_t handle, DxfTextStyleRecord s)
{
    lists.styleNamesByHandle[handle] = s.name;
    if (s.name.empty())
        return;
    const bool known = std::any_of(lists.textStyles.begin(), lists.textStyles.end(),
                                   [&s](const DxfTextStyleRecord& t) { return t.name == s.name; });
    if (!known)
        lists.textStyles.push_back(std::move(s));
}

bool isEntityType(int type)
{
    return (type >= 1 && type <= 41) || type == 44 || type == 45 || type == 46 || type == 47 || type == 77
        || type == 78;
}

} // namespace

void DwgObjectWalker::decode(Object& o)
{
    BitReader& r = o.r;
    const DwgVersionFlags& f = m_flags;
    int type = o.type;
    if (type >= 500) {
        if (std::find(m_lwpolylineClasses.begin(), m_lwpolylineClasses.end(), type) != m_lwpolylineClasses.end())
            type = 77;
        else if (std::find(m_hatchClasses.begin(), m_hatchClasses.end(), type) != m_hatchClasses.end())
            type = 78;
        else
            return;
    }
    o.isEntity = isEntityType(type);
    const DwgReadOptions& opt = m_options;
    const bool full = !opt.lotPreloadPass;

    // Which kinds this read decodes.
    switch (type) {
    case 19: if (!(opt.collectLines && full)) return; break;
    case 17: case 18: case 35: case 36: if (!(opt.collectCurves && full)) return; break;
    case 1: case 44: if (!opt.collectTexts) return; break;
    case 78: if (!(opt.collectHatches && full)) return; break;
    case 27: if (!(opt.collectPoints && full)) return; break;
    case 28: case 31: case 32: if (!(opt.collectSolids && full)) return; break;
    case 2: case 7: case 10: case 11: case 15: case 16: case 20: case 21: case 22: case 23: case 24:
    case 25: case 26: case 49: case 51: case 53: case 57: case 77:
        break;
    default:
        return;
    }

    if (o.isEntity) {
        if (r.readB()) {
            const uint64_t imageSize = f.r2010 ? r.readBLL() : r.readRL();
            if (imageSize * 8 > r.bitsLeft())
                return;
            r.bitPos += imageSize * 8;
        }
        if (f.r13r14)
            o.handleStart = std::min<uint64_t>(r.readRL(), r.bitSize());
        o.entmode = r.readBB();
        o.numReactors = r.readBL();
        if (f.r2004)
            o.xdicMissing = r.readB();
        if (f.r2013)
            r.readB();
        if (f.r13r14)
            o.byLayerLt = r.readB();
        if (!f.r2004)
            o.nolinks = r.readB();
        if (f.r2004) {
            const uint16_t v = static_cast<uint16_t>(r.readBS());
            o.common.colorIndex = v & 0x1FF;
            if ((v & 0x8000) && !(v & 0x4000)) {
                const uint32_t rgb = r.readBL();
                o.common.hasTrueColor = true;
                o.common.trueColor = static_cast<int32_t>(rgb & 0xFFFFFF);
                const uint8_t kind = static_cast<uint8_t>(rgb >> 24);
                if (kind == 0xC3) {
                    o.common.hasTrueColor = false;
                    o.common.colorIndex = static_cast<int32_t>(rgb & 0xFF);
                } else if (kind == 0xC0) {
                    o.common.hasTrueColor = false;
                    o.common.colorIndex = 256;
                } else if (kind == 0xC1) {
                    o.common.hasTrueColor = false;
                    o.common.colorIndex = 0;
                }
            }
            if (v & 0x4000)
                o.colorHasHandle = true;
            if (v & 0x2000)
                r.readBL();
        } else {
            o.common.colorIndex = r.readBS();
        }
        o.common.linetypeScale = r.readBD();
        if (!f.r13r14) {
            o.ltypeFlags = r.readBB();
            o.plotFlags = r.readBB();
        }
        if (f.r2007) {
            o.materialFlags = r.readBB();
            r.readRC();
        }
        if (f.r2010) {
            o.visualStyles = r.readB() + r.readB() + r.readB();
        }
        r.readBS();
        if (!f.r13r14)
            o.common.lineweight = lineweightFromIndex(r.readRC());
        o.common.paperSpace = o.entmode == 1;
        o.common.blockOwned = o.entmode == 0;

        o.h = BitReader(r.data, r.size, o.handleStart);
        if (o.entmode == 0)
            o.common.ownerHandle = o.nextHandle();
        const uint64_t reactors = boundedCount(o.numReactors, o.h, 8);
        for (uint64_t i = 0; i < reactors; ++i)
            o.h.readHandle();
        if (!o.xdicMissing)
            o.h.readHandle();
        if (f.r13r14) {
            o.common.layerHandle = o.nextHandle();
            if (!o.byLayerLt)
                o.common.linetypeHandle = o.nextHandle();
        }
        if (!f.r2004 && !o.nolinks) {
            o.h.readHandle();
            o.h.readHandle();
        }
        if (f.r2004 && o.colorHasHandle)
            o.h.readHandle();
        if (!f.r13r14) {
            o.common.layerHandle = o.nextHandle();
            if (o.ltypeFlags == 3)
                o.common.linetypeHandle = o.nextHandle();
        }
        if (f.r2007 && o.materialFlags == 3)
            o.h.readHandle();
        if (!f.r13r14 && o.plotFlags == 3)
            o.h.readHandle();
        for (int i = 0; i < o.visualStyles; ++i)
            o.h.readHandle();
        if (o.ltypeFlags == 1)
            o.common.linetype = "ByBlock";
        else if (o.ltypeFlags == 2)
            o.common.linetype = "Continuous";
    } else {
        if (f.r13r14)
            o.handleStart = std::min<uint64_t>(r.readRL(), r.bitSize());
        o.numReactors = r.readBL();
        if (f.r2004)
            o.xdicMissing = r.readB();
        if (f.r2013)
            r.readB();
        o.h = BitReader(r.data, r.size, o.handleStart);
        o.common.ownerHandle = o.nextHandle();
        const uint64_t reactors = boundedCount(o.numReactors, o.h, 8);
        for (uint64_t i = 0; i < reactors; ++i)
            o.h.readHandle();
        if (!o.xdicMissing)
            o.h.readHandle();
    }

    switch (type) {
    case 19: { // LINE
        LineEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        if (f.r13r14) {
            e.start = read3BD(r);
            e.end = read3BD(r);
        } else {
            readDwgR2000LinePoints(r, e);
        }
        e.thickness = r.readBT();
        e.extrusion = readBEPoint(r);
        const double dx = e.end.x - e.start.x, dy = e.end.y - e.start.y, dz = e.end.z - e.start.z;
        if (plausiblePoint(e.start) && plausiblePoint(e.end) && dx * dx + dy * dy + dz * dz > 1e-12) {
            m_lists.lines.push_back(std::move(e));
        } else if (LineEntity scanned; allowScan(19, r.size)) {
            uint64_t at = 0;
            if (extractLineFromBuffer(r.data, static_cast<size_t>(r.size), scanned, at, m_extent)) {
                static_cast<DwgEntityCommon&>(scanned) = o.common;
                m_lists.lines.push_back(std::move(scanned));
            }
        }
        break;
    }
    case 18: { // CIRCLE
        CircleEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        if (readRound(r, e)) {
            m_lists.circles.push_back(std::move(e));
        } else if (CircleEntity scanned; allowScan(18, r.size)) {
            uint64_t at = 0;
            if (extractCircleFromBuffer(r.data, static_cast<size_t>(r.size), scanned, at, m_extent)) {
                static_cast<DwgEntityCommon&>(scanned) = o.common;
                m_lists.circles.push_back(std::move(scanned));
            }
        }
        break;
    }
    case 17: { // ARC
        ArcEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        const bool round = readRound(r, e);
        e.startAngle = r.readBD();
        e.endAngle = r.readBD();
        if (round && std::isfinite(e.startAngle) && std::isfinite(e.endAngle))
            m_lists.arcs.push_back(std::move(e));
        break;
    }
    case 27: { // POINT
        PointEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        e.position = read3BD(r);
        e.thickness = r.readBT();
        e.extrusion = readBEPoint(r);
        e.xAxisAngle = r.readBD();
        if (plausiblePoint(e.position))
            m_lists.points.push_back(std::move(e));
        break;
    }
    case 35: { // ELLIPSE
        EllipseEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        e.center = read3BD(r);
        e.majorAxis = read3BD(r);
        e.extrusion = read3BD(r);
        e.axisRatio = r.readBD();
        e.startParameter = r.readBD();
        e.endParameter = r.readBD();
        const double len2 = e.majorAxis.x * e.majorAxis.x + e.majorAxis.y * e.majorAxis.y
            + e.majorAxis.z * e.majorAxis.z;
        if (plausiblePoint(e.center) && std::isfinite(len2) && len2 > 0 && std::isfinite(e.axisRatio)
            && e.axisRatio > 0 && e.axisRatio <= 1.0 + 1e-9 && std::isfinite(e.startParameter)
            && std::isfinite(e.endParameter))
            m_lists.ellipses.push_back(std::move(e));
        break;
    }
    case 1:   // TEXT
    case 2: { // ATTRIB
        TextEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        uint64_t tvStart = 0;
        if (f.r13r14) {
            e.elevation = r.readBD();
            e.insertion = {r.readRD(), r.readRD(), e.elevation};
            e.alignment = {r.readRD(), r.readRD(), e.elevation};
            e.extrusion = readBEPoint(r);
            e.thickness = r.readBT();
            e.oblique = r.readBD();
            e.rotation = r.readBD();
            e.height = r.readBD();
            e.widthFactor = r.readBD();
            tvStart = r.bitPos;
            e.value = o.text(f);
            e.generationFlags = r.readBS();
            e.horizontalAlignment = r.readBS();
            e.verticalAlignment = r.readBS();
        } else {
            const uint8_t df = readDwgR2000TextHead(r, e);
            tvStart = r.bitPos;
            e.value = o.text(f);
            if (!(df & 0x20))
                e.generationFlags = r.readBS();
            if (!(df & 0x40))
                e.horizontalAlignment = r.readBS();
            if (!(df & 0x80))
                e.verticalAlignment = r.readBS();
        }
        e.hasAlignment = true;
        e.dataEndBit = r.bitPos;
        e.styleHandle = o.nextHandle();
        if (!isReasonableTextString(e.value)) {
            // A damaged string: the best readable run from where the text field starts (the
            // whole object when the text lives in the string stream).
            const uint64_t from = f.r2007 ? 0 : std::min<uint64_t>(tvStart / 8, r.size);
            e.value = findBestTextCandidateInBuffer(r.data + from, static_cast<size_t>(r.size - from), false);
            e.dataEndBit = 0;
        }
        const bool ok = plausiblePoint(e.insertion) && std::isfinite(e.height) && e.height > 0 && e.height <= 1e6
            && std::isfinite(e.rotation) && isReasonableTextString(e.value);
        if (!ok) {
            TextEntity scanned;
            if (type == 1 && allowScan(1, r.size)
                && extractTextFromBuffer(r.data, static_cast<size_t>(r.size), f.r2007, scanned, m_extent)) {
                static_cast<DwgEntityCommon&>(scanned) = o.common;
                scanned.styleHandle = e.styleHandle;
                m_lists.texts.push_back(std::move(scanned));
            }
            break;
        }
        if (type == 1) {
            m_lists.texts.push_back(std::move(e));
        } else {
            const uint8_t attFlags = readDwgAttributeFlags(r, f);
            if ((attFlags & 1) || e.ownerHandle == 0 || e.dataEndBit == 0)
                break;
            m_lists.blockData.attributes.push_back(std::move(e));
        }
        break;
    }
    case 44: { // MTEXT
        MTextEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        e.insertion = read3BD(r);
        e.extrusion = read3BD(r);
        e.xAxisDirection = read3BD(r);
        e.referenceWidth = r.readBD();
        e.referenceWidthSet = std::isfinite(e.referenceWidth) && e.referenceWidth > 1e-12;
        if (f.r2007)
            r.readBD();
        e.height = r.readBD();
        e.attachment = r.readBS();
        e.drawingDirection = r.readBS();
        e.actualHeight = r.readBD();
        e.actualWidth = r.readBD();
        e.contents = o.text(f);
        if (!isReasonableTextString(e.contents)) {
            e.contents = findBestTextCandidateInBuffer(r.data, static_cast<size_t>(r.size), true);
            r.bitPos = r.bitSize(); // nothing after a salvaged text is trusted
        }
        if (!f.r13r14) {
            e.lineSpacingStyle = r.readBS();
            e.lineSpacingFactor = r.readBD();
            r.readB();
        }
        if (f.r2004)
            readDwgMTextBackground(r, f, e);
        e.styleHandle = o.nextHandle();
        if (!std::isfinite(e.lineSpacingFactor) || e.lineSpacingFactor <= 0 || e.lineSpacingFactor > 100)
            e.lineSpacingFactor = 1.0;
        const bool ok = plausiblePoint(e.insertion) && std::isfinite(e.height) && e.height > 0 && e.height <= 1e6
            && e.attachment >= 1 && e.attachment <= 9 && isReasonableTextString(e.contents);
        if (ok) {
            m_lists.mtexts.push_back(std::move(e));
        } else if (MTextEntity scanned; allowScan(44, r.size)
                   && extractMTextFromBuffer(r.data, static_cast<size_t>(r.size), f.r2007, f.r2007, scanned,
                                             m_extent)) {
            static_cast<DwgEntityCommon&>(scanned) = o.common;
            scanned.styleHandle = e.styleHandle;
            m_lists.mtexts.push_back(std::move(scanned));
        }
        break;
    }
    case 77: { // LWPOLYLINE
        LWPolyline e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        const int flags = static_cast<uint16_t>(r.readBS());
        e.closed = (flags & 512) != 0;
        if (flags & 4)
            e.constantWidth = r.readBD();
        if (flags & 8)
            e.elevation = r.readBD();
        if (flags & 2)
            e.thickness = r.readBD();
        if (flags & 1)
            e.extrusion = read3BD(r);
        const uint64_t declared = r.readBL();
        uint64_t bulges = (flags & 16) ? r.readBL() : 0;
        uint64_t ids = (f.r2010 && (flags & 1024)) ? r.readBL() : 0;
        uint64_t widths = (flags & 32) ? r.readBL() : 0;
        // A forged count never sizes the vertex list: each vertex takes at least four bits.
        const uint64_t count = boundedCount(std::min<uint64_t>(declared, 100000), r, 4);
        e.vertices.reserve(count);
        for (uint64_t i = 0; i < count && !r.atEnd(); ++i) {
            Vertex2D v;
            if (i == 0 || f.r13r14) {
                v.x = r.readRD();
                v.y = r.readRD();
            } else {
                v.x = r.readDD(e.vertices.back().x);
                v.y = r.readDD(e.vertices.back().y);
            }
            e.vertices.push_back(v);
        }
        bulges = std::min<uint64_t>(bulges, e.vertices.size());
        for (uint64_t i = 0; i < bulges; ++i)
            e.vertices[i].bulge = r.readBD();
        ids = boundedCount(ids, r, 2);
        for (uint64_t i = 0; i < ids; ++i)
            r.readBL();
        widths = std::min<uint64_t>(widths, e.vertices.size());
        for (uint64_t i = 0; i < widths; ++i) {
            e.vertices[i].startWidth = r.readBD();
            e.vertices[i].endWidth = r.readBD();
        }
        if (isReasonablePolylineGeometry(e)) {
            for (const Vertex2D& v : e.vertices)
                m_extent.add(v.x, v.y);
            m_result.push_back(std::move(e));
        }
        break;
    }
    case 36: { // SPLINE
        SplineEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        e.scenario = static_cast<int32_t>(r.readBL());
        if (f.r2013) {
            const uint32_t splineFlags = r.readBL();
            const uint32_t knotParam = r.readBL();
            if (splineFlags & 1)
                e.scenario = 2;
            if (knotParam == 15)
                e.scenario = 1;
        }
        e.degree = static_cast<int32_t>(r.readBL());
        uint64_t fitCount = 0, knotCount = 0, ctrlCount = 0;
        if (e.scenario & 2) {
            e.fitTolerance = r.readBD();
            e.startTangent = read3BD(r);
            e.endTangent = read3BD(r);
            fitCount = r.readBL();
        }
        if (e.scenario & 1) {
            e.rational = r.readB();
            e.closed = r.readB();
            e.periodic = r.readB();
            e.knotTolerance = r.readBD();
            e.controlTolerance = r.readBD();
            knotCount = r.readBL();
            ctrlCount = r.readBL();
            e.weighted = r.readB();
        }
        knotCount = boundedCount(std::min<uint64_t>(knotCount, 10000), r, 2);
        for (uint64_t i = 0; i < knotCount; ++i)
            e.knots.push_back(r.readBD());
        ctrlCount = boundedCount(std::min<uint64_t>(ctrlCount, 10000), r, 6);
        for (uint64_t i = 0; i < ctrlCount; ++i) {
            e.controlPoints.push_back(read3BD(r));
            if (e.weighted)
                e.weights.push_back(r.readBD());
        }
        fitCount = boundedCount(std::min<uint64_t>(fitCount, 10000), r, 6);
        for (uint64_t i = 0; i < fitCount; ++i)
            e.fitPoints.push_back(read3BD(r));
        e.weighted = !e.weights.empty();
        if (!e.controlPoints.empty() || !e.fitPoints.empty())
            m_lists.splines.push_back(std::move(e));
        break;
    }
    case 31:   // SOLID
    case 32: { // TRACE
        SolidEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        e.thickness = r.readBT();
        const double elevation = r.readBD();
        for (Point3D& c : e.corners) {
            c.x = r.readRD();
            c.y = r.readRD();
            c.z = elevation;
        }
        e.extrusion = readBEPoint(r);
        if (plausiblePoint(e.corners[0])) {
            if (type == 31) {
                m_lists.solids.push_back(e);
            } else {
                TraceEntity t;
                static_cast<SolidEntity&>(t) = e;
                m_lists.traces.push_back(t);
            }
        }
        break;
    }
    case 28: { // 3DFACE
        Face3DEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        if (f.r13r14) {
            for (Point3D& c : e.corners)
                c = read3BD(r);
            e.invisibleEdges = r.readBS();
        } else {
            const bool noFlags = r.readB();
            const bool zIsZero = r.readB();
            e.corners[0].x = r.readRD();
            e.corners[0].y = r.readRD();
            e.corners[0].z = zIsZero ? 0.0 : r.readRD();
            for (int i = 1; i < 4; ++i) {
                e.corners[i].x = r.readDD(e.corners[i - 1].x);
                e.corners[i].y = r.readDD(e.corners[i - 1].y);
                e.corners[i].z = r.readDD(e.corners[i - 1].z);
            }
            if (!noFlags)
                e.invisibleEdges = r.readBS();
        }
        if (plausiblePoint(e.corners[0]))
            m_lists.faces3d.push_back(e);
        break;
    }
    case 15: { // POLYLINE (2D)
        PolylineEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        e.flags = static_cast<uint16_t>(r.readBS());
        r.readBS();
        r.readBD();
        r.readBD();
        r.readBT();
        r.readBD();
        e.extrusion = readBEPoint(r);
        m_lists.polylines.push_back(std::move(e));
        break;
    }
    case 10: { // VERTEX (2D): attached to its own polyline after the walk, by owner handle
        r.readRC();
        const Point3D p = read3BD(r);
        if (o.common.ownerHandle != 0 && plausible(p.x) && plausible(p.y))
            m_lists.pendingVertices[o.common.ownerHandle].push_back(p);
        break;
    }
    case 16: { // POLYLINE (3D)
        Polyline3DEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        const uint8_t curve = r.readRC();
        const uint8_t flags = r.readRC();
        e.splineFit = (curve & 3) != 0;
        e.closed = (flags & 1) != 0;
        if (f.r2004) {
            const uint64_t owned = boundedCount(r.readBL(), o.h, 8);
            e.vertexHandles.reserve(std::min<uint64_t>(owned, 4096));
            for (uint64_t i = 0; i < owned; ++i)
                e.vertexHandles.push_back(o.nextHandle());
        }
        m_lists.blockData.polylines3d.push_back(std::move(e));
        break;
    }
    case 11: { // VERTEX (3D)
        if (o.common.ownerHandle == 0)
            break;
        DwgVertex3D v;
        v.handle = o.handle;
        v.flags = r.readRC();
        const Point3D p = read3BD(r);
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        if (plausible(v.x) && plausible(v.y))
            m_lists.blockData.vertices3dByOwner[o.common.ownerHandle].push_back(v);
        break;
    }
    case 7: { // INSERT
        InsertEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        e.insertion = read3BD(r);
        if (f.r13r14) {
            e.scale[0] = r.readBD();
            e.scale[1] = r.readBD();
            e.scale[2] = r.readBD();
        } else {
            switch (r.readBB()) {
            case 0:
                e.scale[0] = r.readRD();
                e.scale[1] = r.readDD(e.scale[0]);
                e.scale[2] = r.readDD(e.scale[0]);
                break;
            case 1:
                e.scale[0] = 1.0;
                e.scale[1] = r.readDD(1.0);
                e.scale[2] = r.readDD(1.0);
                break;
            case 2:
                e.scale[0] = e.scale[1] = e.scale[2] = r.readRD();
                break;
            default:
                break;
            }
        }
        e.rotation = r.readBD();
        e.extrusion = read3BD(r);
        e.blockHandle = o.nextHandle();
        const bool ok = plausiblePoint(e.insertion) && std::isfinite(e.rotation) && std::isfinite(e.scale[0])
            && std::isfinite(e.scale[1]) && std::fabs(e.scale[0]) > 1e-12 && std::fabs(e.scale[1]) > 1e-12
            && std::fabs(e.scale[0]) < 1e12 && std::fabs(e.scale[1]) < 1e12;
        if (ok && e.blockHandle != 0)
            m_lists.blockData.inserts.push_back(std::move(e));
        break;
    }
    case 20: case 21: case 22: case 23: case 24: case 25: case 26: { // DIMENSION: its anonymous block
        InsertEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        e.isDimension = true;
        o.h.readHandle(); // dimension style
        e.blockHandle = o.nextHandle();
        if (e.blockHandle != 0)
            m_lists.blockData.inserts.push_back(std::move(e));
        break;
    }
    case 49: { // BLOCK_HEADER: base point
        o.text(f);
        skipTableEntryFlags(r, f);
        r.readB(); // anonymous
        r.readB(); // has attributes
        r.readB(); // is xref
        r.readB(); // overlaid
        if (!f.r13r14)
            r.readB(); // loaded
        if (f.r2004)
            r.readBL(); // owned objects
        const Point3D base = read3BD(r);
        if (plausiblePoint(base))
            m_lists.blockData.blockBasePoints[o.handle] = base;
        break;
    }
    case 51: { // LAYER
        DwgLayerRecordInfo layer;
        layer.name = o.text(f);
        skipTableEntryFlags(r, f);
        const uint64_t handleBits = f.r2010 ? r.bitSize() - std::min(o.handleStart, r.bitSize()) : 0;
        if (!cleanTableName(layer.name)) {
            DwgLayerRecordInfo second;
            if (parseDwgLayerRecordFallback(r.data, static_cast<size_t>(r.size), o.commonBit, f, handleBits,
                                            second, o.handle, &m_lists.linetypeCandidateHandles)) {
                m_lists.layerNamesByHandle[o.handle] = second.name;
                m_lists.layers[second.name] = second;
                break;
            }
            // Only the name is salvaged: the record's fields are not trusted then.
            const std::string name = findBestTableNameCandidateInBuffer(r.data, static_cast<size_t>(r.size));
            if (!name.empty())
                m_lists.layerNamesByHandle[o.handle] = name;
            break;
        }
        m_lists.layerNamesByHandle[o.handle] = layer.name;
        bool colourDecoded = true;
        if (f.r13r14) {
            layer.frozen = r.readB();
            const bool on = r.readB();
            r.readB();
            r.readB();
            layer.off = !on;
        } else {
            const int values = static_cast<uint16_t>(r.readBS());
            layer.frozen = (values & 1) != 0;
            layer.off = (values & 2) != 0;
            layer.lineweight = lineweightFromIndex((values >> 5) & 0x1F);
        }
        int index = r.readBS();
        if (f.r2004) {
            const uint32_t rgb = r.readBL();
            const uint8_t flags = r.readRC();
            const uint8_t kind = static_cast<uint8_t>(rgb >> 24);
            if (kind == 0xC2) {
                layer.hasTrueColor = true;
                layer.trueColor = static_cast<int32_t>(rgb & 0xFFFFFF);
            } else if (kind == 0xC3) {
                const int sign = index < 0 ? -1 : 1;
                index = sign * static_cast<int>(rgb & 0xFF);
            } else if (kind != 0 && kind != 0xC0 && kind != 0xC1 && kind != 0xC8) {
                colourDecoded = false;
            }
            if (flags & 1)
                o.text(f);
            if (flags & 2)
                o.text(f);
        }
        if (index < 0)
            layer.off = true;
        if ((index == 0 && !layer.hasTrueColor) || std::abs(index) > 255)
            colourDecoded = false;
        int absIndex = std::abs(index);
        if (absIndex == 0 || absIndex > 256)
            absIndex = 7;
        layer.colorIndex = layer.off || layer.frozen ? -absIndex : absIndex;
        // Handles: xref block, plot style, material, then the linetype.
        o.h.readHandle();
        if (!f.r13r14)
            o.h.readHandle();
        if (f.r2007)
            o.h.readHandle();
        layer.linetypeHandle = o.nextHandle();
        layer.valid = true;
        if (!colourDecoded) {
            // The second reading replaces name, colour and lineweight only when it finds a
            // colour; otherwise the record keeps the nearest valid colour.
            DwgLayerRecordInfo second = layer;
            if (parseDwgLayerRecordFallback(r.data, static_cast<size_t>(r.size), o.commonBit, f, handleBits, second)
                && second.name == layer.name)
                layer = second;
        }
        m_lists.layers[layer.name] = layer;
        break;
    }
    case 57: { // LTYPE
        std::string name = o.text(f);
        if (name.empty())
            name = findBestTableNameCandidateInBuffer(r.data, static_cast<size_t>(r.size));
        if (!name.empty() && name.size() <= 256)
            m_lists.linetypeNamesByHandle[o.handle] = name;
        break;
    }
    case 53: { // STYLE
        DxfTextStyleRecord s;
        s.name = o.text(f);
        if (!cleanTableName(s.name)) {
            const uint64_t handleBits = f.r2010 ? r.bitSize() - std::min(o.handleStart, r.bitSize()) : 0;
            DxfTextStyleRecord second;
            if (parseDwgStyleRecordFallback(r.data, static_cast<size_t>(r.size), o.commonBit, f, handleBits,
                                            second))
                fileTextStyle(m_lists, o.handle, std::move(second));
            break;
        }
        skipTableEntryFlags(r, f);
        r.readB(); // vertical
        r.readB(); // shape file
        s.fixedHeight = r.readBD();
        s.widthFactor = r.readBD();
        s.oblique = r.readBD() * 180.0 / 3.141592653589793;
        r.readRC();
        r.readBD();
        s.fontFile = o.text(f);
        s.bigFontFile = o.text(f);
        if (!std::isfinite(s.fixedHeight) || s.fixedHeight < 0)
            s.fixedHeight = 0;
        if (!std::isfinite(s.widthFactor) || s.widthFactor <= 0)
            s.widthFactor = 1.0;
        if (!std::isfinite(s.oblique))
            s.oblique = 0;
        fileTextStyle(m_lists, o.handle, std::move(s));
        break;
    }
    case 78: { // HATCH
        HatchEntity e;
        static_cast<DwgEntityCommon&>(e) = o.common;
        if (f.r2004) {
            e.gradient = r.readBL() != 0;
            r.readBL();
            r.readBD();
            r.readBD();
            r.readBL();
            r.readBD();
            const uint64_t colors = boundedCount(r.readBL(), r, 8);
            for (uint64_t i = 0; i < colors; ++i) {
                r.readBD();
                const int16_t index = r.readBS();
                const uint32_t rgb = r.readBL();
                r.readRC();
                if (e.gradient && i == 0) {
                    e.fillColorIndex = index;
                    if ((rgb >> 24) == 0xC2) {
                        e.hasFillTrueColor = true;
                        e.fillTrueColor = static_cast<int32_t>(rgb & 0xFFFFFF);
                    }
                }
            }
            o.text(f);
        }
        e.elevation = r.readBD();
        e.extrusion = read3BD(r);
        e.patternName = o.text(f);
        e.solidFill = r.readB();
        e.associative = r.readB();
        const uint64_t declaredPaths = r.readBL();
        e.pathCount = static_cast<int32_t>(std::min<uint64_t>(declaredPaths, 1000000));
        const uint64_t paths = boundedCount(std::min<uint64_t>(declaredPaths, 1000), r, 8);
        bool stop = false;
        for (uint64_t p = 0; p < paths && !stop && !r.atEnd(); ++p) {
            HatchBoundaryPath path;
            path.flags = static_cast<int32_t>(r.readBL());
            path.polyline = (path.flags & 2) != 0;
            if (path.polyline) {
                const bool hasBulges = r.readB();
                path.closed = r.readB();
                const uint64_t n = boundedCount(std::min<uint64_t>(r.readBL(), 100000), r, 128);
                for (uint64_t i = 0; i < n; ++i) {
                    Vertex2D v;
                    v.x = r.readRD();
                    v.y = r.readRD();
                    if (hasBulges)
                        v.bulge = r.readBD();
                    path.vertices.push_back(v);
                }
            } else {
                const uint64_t edges = boundedCount(std::min<uint64_t>(r.readBL(), 100000), r, 8);
                for (uint64_t i = 0; i < edges && !stop; ++i) {
                    const int kind = r.readRC();
                    if (kind == 1) {
                        Vertex2D v;
                        v.x = r.readRD();
                        v.y = r.readRD();
                        r.readRD();
                        r.readRD();
                        path.vertices.push_back(v);
                    } else if (kind == 2) {
                        r.readRD(); r.readRD(); r.readBD(); r.readBD(); r.readBD(); r.readB();
                    } else if (kind == 3) {
                        r.readRD(); r.readRD(); r.readRD(); r.readRD(); r.readBD(); r.readBD(); r.readBD();
                        r.readB();
                    } else if (kind == 4) {
                        r.readBL();
                        const bool rational = r.readB();
                        r.readB();
                        const uint64_t knots = boundedCount(r.readBL(), r, 2);
                        const uint64_t ctrl = r.readBL();
                        for (uint64_t k = 0; k < knots; ++k)
                            r.readBD();
                        const uint64_t c = boundedCount(ctrl, r, 128);
                        for (uint64_t k = 0; k < c; ++k) {
                            r.readRD();
                            r.readRD();
                            if (rational)
                                r.readBD();
                        }
                        if (f.r2010) {
                            const uint64_t fit = boundedCount(r.readBL(), r, 128);
                            for (uint64_t k = 0; k < fit; ++k) {
                                r.readRD();
                                r.readRD();
                            }
                            if (fit > 0) {
                                r.readRD(); r.readRD(); r.readRD(); r.readRD();
                            }
                        }
                    } else {
                        stop = true;
                    }
                }
            }
            r.readBL(); // boundary object handles (in the handle stream)
            e.paths.push_back(std::move(path));
        }
        e.hatchStyle = r.readBS();
        e.patternType = r.readBS();
        if (!e.solidFill) {
            e.patternAngle = r.readBD();
            e.patternScale = r.readBD();
            if (!std::isfinite(e.patternScale) || e.patternScale <= 0)
                e.patternScale = 1.0;
            if (!std::isfinite(e.patternAngle))
                e.patternAngle = 0.0;
        }
        if (!e.patternName.empty())
            m_lists.hatches.push_back(std::move(e));
        break;
    }
    default:
        break;
    }
}

} // namespace Corva
