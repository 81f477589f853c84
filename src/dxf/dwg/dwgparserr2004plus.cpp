#include "dxf/dwg/dwgparserr2004plus.h"

#include "dxf/dwg/dwgdecompress.h"
#include "dxf/dwg/dwgfile.h"
#include "dxf/dwg/dwgpostprocess.h"
#include "dxf/dwg/dwgsalvage.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace Corva {

namespace {

const uint8_t kClassSentinel[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                    0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

constexpr uint32_t kDataPageType = 0x4163043B;
constexpr uint32_t kDataPageMask = 0x4164536B;
constexpr uint64_t kMaxSystemPage = 0x1000000; // 16 MiB

uint32_t le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t le64(const uint8_t* p)
{
    return static_cast<uint64_t>(le32(p)) | (static_cast<uint64_t>(le32(p + 4)) << 32);
}

// The output a compressed run of `input` bytes can produce: the format expands at most about
// 255 times (a zero length-extension byte is worth 255 copied bytes), so a forged decompressed
// size larger than that asks for memory the file cannot fill.
uint64_t expansionCap(uint64_t input)
{
    return std::min<uint64_t>(kMaxSystemPage, input * 256 + 1024);
}

// Decodes one system page (page map or section map) at `pos`; empty when unusable.
std::vector<uint8_t> readSystemPage(const std::vector<uint8_t>& file, uint64_t pos)
{
    std::vector<uint8_t> out;
    const uint64_t size = file.size();
    if (pos == 0 || pos > size || size - pos < 0x14)
        return out;
    const uint8_t* h = file.data() + pos;
    const uint64_t decompressed = le32(h + 4);
    const uint64_t compressed = le32(h + 8);
    const uint32_t compression = le32(h + 12);
    const uint64_t after = size - pos - 0x14;
    const uint64_t usable = std::min(compressed, after);
    if (compression == 2 && compressed != 0) {
        const uint64_t outSize = std::min(decompressed, expansionCap(usable));
        out = DwgDecompressor::decompress(h + 0x14, usable, outSize);
    } else {
        const uint64_t n = std::min(decompressed, after);
        out.assign(h + 0x14, h + 0x14 + n);
    }
    return out;
}

} // namespace

DwgParserR2004Plus::DwgParserR2004Plus(const DwgReadOptions& opts, const DwgReadLimits& lim)
    : options(opts), limits(lim)
{
}

bool DwgParserR2004Plus::load(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!readDwgFileBytes(path, bytes))
        return false;
    loadBytes(std::move(bytes));
    return true;
}

void DwgParserR2004Plus::loadBytes(std::vector<uint8_t> bytes)
{
    fileBytes = std::move(bytes);
    const size_t n = std::min<size_t>(6, fileBytes.size());
    version.assign(fileBytes.begin(), fileBytes.begin() + static_cast<std::ptrdiff_t>(n));
    const size_t nul = version.find('\0');
    if (nul != std::string::npos)
        version.resize(nul);
}

bool DwgParserR2004Plus::readR2004DataSection(const SectionInfo& section,
                                              const std::vector<SectionPageMapEntry>& pageMap,
                                              std::vector<uint8_t>& out) const
{
    const uint64_t fileSize = fileBytes.size();
    const uint64_t S = section.size;
    if (section.pages.empty() || S == 0 || S > 8 * fileSize)
        return false;
    out.assign(static_cast<size_t>(S), 0);
    uint64_t high = 0;
    // Pages decode into the section in place; the bytes decoded over all pages are bounded by
    // twice the section so that overlapping forged pages cannot multiply the work.
    uint64_t decodedBudget = 2 * S + 0x10000;
    std::set<int32_t> placed;

    auto placePage = [&](const SectionPageMapEntry& entry, bool recovery) -> bool {
        const uint64_t F = entry.address;
        if (F > fileSize || fileSize - F < 32)
            return false;
        const uint8_t* p = fileBytes.data() + F;
        uint32_t words[8];
        for (int i = 0; i < 8; ++i)
            words[i] = le32(p + 4 * i);
        const uint32_t mask = kDataPageMask ^ static_cast<uint32_t>(F);
        if ((words[0] ^ mask) == kDataPageType) {
            for (uint32_t& w : words)
                w ^= mask;
        } else if (words[0] != kDataPageType) {
            return false;
        }
        const uint64_t after = fileSize - F - 32;
        if (after == 0 || words[1] != section.sectionId)
            return false;
        const uint64_t D = words[2];
        const uint64_t P = words[3];
        const uint64_t O = words[4];
        if (O >= S)
            return false;
        const uint64_t A = std::min(after, D);
        uint64_t E = P;
        if (!recovery && section.maxDecompressedSize != 0)
            E = std::max(P, std::min<uint64_t>(S - O, section.maxDecompressedSize));
        const uint64_t W = std::min(S - O, E);
        const uint8_t* src = p + 32;
        uint64_t produced = 0;
        if (W > 0 && D > 0 && (section.compressed == 2 || D < W)) {
            const uint64_t want = std::min(W, decodedBudget);
            if (want == 0)
                return false;
            produced = DwgDecompressor::decompressInto(src, A, out.data() + O, want);
            decodedBudget -= want;
            produced = want; // the page claims its whole range, zero where the stream stopped
        } else {
            const uint64_t n = std::min({A, P, S - O});
            if (n == 0)
                return false;
            std::memcpy(out.data() + O, src, n);
            produced = n;
        }
        high = std::max(high, O + produced);
        return true;
    };

    for (const SectionPage& page : section.pages) {
        if (!placed.insert(page.number).second)
            continue; // a page listed twice is read once
        auto it = std::find_if(pageMap.begin(), pageMap.end(),
                               [&page](const SectionPageMapEntry& e) { return e.number == page.number; });
        if (it == pageMap.end())
            continue;
        placePage(*it, false);
    }
    if (high == 0)
        return false;
    if (high < S) {
        for (const SectionPageMapEntry& e : pageMap) {
            if (placed.count(e.number))
                continue;
            if (placePage(e, true))
                placed.insert(e.number);
        }
    }
    out.resize(static_cast<size_t>(high));
    return true;
}

void DwgParserR2004Plus::parseClassSection(const std::vector<uint8_t>& bytes)
{
    classes.clear();
    size_t start = 0;
    if (bytes.size() >= 16 && std::memcmp(bytes.data(), kClassSentinel, 16) == 0)
        start = 16;
    if (bytes.size() < start + 8)
        return;
    const uint64_t dataSize = le32(bytes.data() + start);
    start += 4;
    if (flags.r2010 && bytes.size() >= start + 4) {
        // Later maintenance releases insert one more 32-bit word; try both layouts.
    }
    auto attempt = [&](size_t at) -> std::vector<DwgClass> {
        const uint64_t end = std::min<uint64_t>(bytes.size(), at + dataSize);
        if (at >= end)
            return {};
        BitReader r(bytes.data(), end, at * 8);
        BitReader strings;
        BitReader* stringsPtr = nullptr;
        if (flags.r2007) {
            const uint64_t bitSize = r.readRL();
            const uint64_t endBit = at * 8 + bitSize;
            uint64_t s = 0;
            if (bitSize == 0 || endBit > r.bitSize() || !dwgStringStreamStart(r, endBit, s))
                return {};
            strings = BitReader(bytes.data(), end, s);
            stringsPtr = &strings;
            r = BitReader(bytes.data(), endBit / 8 + 1, r.bitPos);
        }
        r.readBS();
        r.readRC();
        r.readRC();
        r.readB();
        return readDwgClassRecords(r, flags, stringsPtr, 1000, true);
    };
    classes = attempt(start);
    if (classes.empty() && flags.r2010)
        classes = attempt(start + 4);
}

void DwgParserR2004Plus::walkSections(const std::vector<uint8_t>& objects, const std::vector<uint8_t>& handles,
                                      std::vector<LWPolyline>& result)
{
    if (objects.empty())
        return;
    if (handles.empty()) {
        // Only drawings whose class list was read are scanned: the classes tell which numbers
        // are lightweight polylines and hatches.
        if (!classes.empty())
            parseObjects(objects, result);
        return;
    }
    const std::vector<DwgObjectMapEntry> map = readDwgObjectMap(handles.data(), handles.size(), 0, handles.size());
    DwgObjectWalker walker(*this, result, options, flags, limits);
    walker.walk(objects.data(), objects.size(), map);
}

void DwgParserR2004Plus::parseObjects(const std::vector<uint8_t>& objects, std::vector<LWPolyline>& result)
{
    DwgObjectWalker walker(*this, result, options, flags, limits);
    walker.scan(objects.data(), objects.size());
}

void DwgParserR2004Plus::readR2004(std::vector<LWPolyline>& result)
{
    const uint64_t fileSize = fileBytes.size();
    if (fileSize < 256)
        return;
    uint8_t header[0x6C];
    uint32_t seed = 1;
    for (int i = 0; i < 0x6C; ++i) {
        seed = seed * 0x343FD + 0x269EC3;
        header[i] = static_cast<uint8_t>(fileBytes[0x80 + static_cast<size_t>(i)] ^ ((seed >> 16) & 0xFF));
    }
    const uint64_t pageMapAddress = le64(header + 0x54);
    const uint32_t sectionMapId = le32(header + 0x5C);
    if (pageMapAddress > fileSize)
        return;
    const uint64_t pos = pageMapAddress + 0x100;
    if (pos + 0x14 > fileSize)
        return;
    const uint32_t pageType = le32(fileBytes.data() + pos);
    if (pageType != 0x41630E3B && pageType != 0x41630E94)
        return;
    const std::vector<uint8_t> pageMapBytes = readSystemPage(fileBytes, pos);
    if (pageMapBytes.size() < 8)
        return;

    std::vector<SectionPageMapEntry> pageMap;
    std::set<int32_t> seenPages;
    uint64_t address = 0x100;
    for (size_t at = 0; at + 8 <= pageMapBytes.size();) {
        const int32_t number = static_cast<int32_t>(le32(pageMapBytes.data() + at));
        const int32_t size = static_cast<int32_t>(le32(pageMapBytes.data() + at + 4));
        at += 8;
        if (size > 0 && address + static_cast<uint64_t>(size) <= fileSize) {
            // A page number met again is a forged repeat: the first placement stands.
            if (number >= 1 && seenPages.insert(number).second)
                pageMap.push_back({number, static_cast<uint32_t>(size), address});
            address += static_cast<uint64_t>(size);
        }
        if (number < 0)
            at += 16;
    }

    std::vector<uint8_t> sectionMap;
    for (const SectionPageMapEntry& e : pageMap) {
        if (static_cast<uint32_t>(e.number) != sectionMapId)
            continue;
        const std::vector<uint8_t> piece = readSystemPage(fileBytes, e.address);
        if (sectionMap.size() + piece.size() > kMaxSystemPage)
            break;
        sectionMap.insert(sectionMap.end(), piece.begin(), piece.end());
    }
    if (sectionMap.size() < 20)
        return;
    const uint32_t descriptions = le32(sectionMap.data());
    if (descriptions < 1 || descriptions > 128)
        return;
    std::vector<SectionInfo> sections;
    size_t at = 20;
    for (uint32_t d = 0; d < descriptions && at + 96 <= sectionMap.size(); ++d) {
        const uint8_t* p = sectionMap.data() + at;
        SectionInfo s;
        s.size = le64(p);
        s.pageCount = le32(p + 8);
        s.maxDecompressedSize = le32(p + 12);
        s.unknown = le32(p + 16);
        s.compressed = le32(p + 20);
        s.sectionId = le32(p + 24);
        s.encrypted = le32(p + 28);
        const char* name = reinterpret_cast<const char*>(p + 32);
        s.name.assign(name, strnlen(name, 64));
        at += 96;
        if (static_cast<uint64_t>(s.pageCount) * 16 > sectionMap.size() - at)
            return; // a page list running past the map: the map is not trusted
        for (uint32_t i = 0; i < s.pageCount; ++i) {
            const uint8_t* q = sectionMap.data() + at;
            s.pages.push_back({static_cast<int32_t>(le32(q)), le32(q + 4), le64(q + 8)});
            at += 16;
        }
        sections.push_back(std::move(s));
    }

    const SectionInfo* objectsSection = nullptr;
    const SectionInfo* handlesSection = nullptr;
    const SectionInfo* classesSection = nullptr;
    for (const SectionInfo& s : sections) {
        if (s.name.find("Classes") != std::string::npos)
            classesSection = &s;
        else if (s.name.find("Objects") != std::string::npos)
            objectsSection = &s;
        else if (s.name.find("Handles") != std::string::npos)
            handlesSection = &s;
    }
    if (classesSection) {
        std::vector<uint8_t> bytes;
        if (readR2004DataSection(*classesSection, pageMap, bytes))
            parseClassSection(bytes);
    }
    std::vector<uint8_t> handles;
    if (handlesSection)
        readR2004DataSection(*handlesSection, pageMap, handles);
    std::vector<uint8_t> objects;
    if (objectsSection && readR2004DataSection(*objectsSection, pageMap, objects)) {
        walkSections(objects, handles, result);
        if (!options.countOnly && result.empty() && !limits.cancelled()) {
            LWPolyline found;
            if (extract2DDPolylineFromByteAlignedBuffer(objects.data(), objects.size(), found)
                && isReasonablePolylineGeometry(found))
                result.push_back(std::move(found));
        }
    }
}

bool DwgParserR2004Plus::parseR2007SysPage(uint64_t compressedSize, uint64_t uncompressedSize, uint64_t correction,
                                           uint64_t offset, std::vector<uint8_t>& out) const
{
    const uint64_t fileSize = fileBytes.size();
    if (correction == 0 || correction > 64 || compressedSize > fileSize || uncompressedSize == 0)
        return false;
    const uint64_t rounded = (compressedSize + 7) & ~7ull;
    const uint64_t blocks = (rounded * correction + 238) / 239;
    if (blocks == 0 || offset > fileSize || blocks * 255 > fileSize - offset)
        return false;
    std::vector<uint8_t> data(static_cast<size_t>(blocks * 239));
    const uint8_t* page = fileBytes.data() + offset;
    for (uint64_t k = 0; k < blocks; ++k)
        for (uint64_t j = 0; j < 239; ++j)
            data[k * 239 + j] = page[k + j * blocks];
    out.assign(static_cast<size_t>(std::min(uncompressedSize, expansionCap(compressedSize))), 0);
    return DwgR21Codec::decompress21(data.data(), out.data(), std::min<size_t>(compressedSize, data.size()),
                                     out.size());
}

void DwgParserR2004Plus::readR2007DataSection(const R21SectionInfo& section,
                                              const std::map<uint64_t, R21PageMapEntry>& pages,
                                              std::vector<uint8_t>& out) const
{
    const uint64_t fileSize = fileBytes.size();
    std::set<uint64_t> seen;
    for (const R21Page& page : section.pages) {
        if (!seen.insert(page.id).second)
            continue;
        auto it = pages.find(page.id);
        if (it == pages.end())
            continue;
        const R21PageMapEntry& entry = it->second;
        if (entry.size < 255 || entry.offset > fileSize || entry.size > fileSize - entry.offset)
            continue;
        if (page.dataOffset > out.size() || page.uncompressedSize > out.size() - page.dataOffset)
            continue;
        const uint64_t n = entry.size / 255;
        std::vector<uint8_t> data(static_cast<size_t>(n * 251));
        const uint8_t* src = fileBytes.data() + entry.offset;
        for (uint64_t k = 0; k < n; ++k)
            for (uint64_t j = 0; j < 251; ++j)
                data[k * 251 + j] = src[k + j * n];
        DwgR21Codec::decompress21(data.data(), out.data() + page.dataOffset,
                                  std::min<size_t>(page.compressedSize, data.size()),
                                  static_cast<size_t>(page.uncompressedSize));
    }
}

void DwgParserR2004Plus::readR2007(std::vector<LWPolyline>& result)
{
    const uint64_t fileSize = fileBytes.size();
    if (fileSize < 0x480)
        return;
    uint8_t rs[717];
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 239; ++j)
            rs[k * 239 + j] = fileBytes[0x80 + static_cast<size_t>(k + 3 * j)];
    const int32_t L = static_cast<int32_t>(le32(rs + 24));
    uint8_t header[0x110] = {};
    if (L < 0) {
        if (-static_cast<int64_t>(L) >= 686)
            return;
        std::memcpy(header, rs + 32, std::min<size_t>(static_cast<size_t>(-static_cast<int64_t>(L)), 0x110));
    } else if (L >= 1 && L <= 685) {
        if (!DwgR21Codec::decompress21(rs + 32, header, static_cast<size_t>(L), 0x110))
            return;
    } else {
        return;
    }
    const uint64_t pmCorrection = le64(header + 0x18);
    const uint64_t pmOffset = le64(header + 0x38);
    const uint64_t pmCompressed = le64(header + 0x50);
    const uint64_t pmUncompressed = le64(header + 0x58);
    const uint64_t smCompressed = le64(header + 0xB0);
    const uint64_t smId = le64(header + 0xC0);
    const uint64_t smUncompressed = le64(header + 0xC8);
    const uint64_t smCorrection = le64(header + 0xD8);
    if (pmUncompressed < 1 || pmUncompressed > kMaxSystemPage || pmOffset > fileSize)
        return;
    std::vector<uint8_t> pageMapBytes;
    if (!parseR2007SysPage(pmCompressed, pmUncompressed, pmCorrection, pmOffset + 0x480, pageMapBytes))
        return;
    std::map<uint64_t, R21PageMapEntry> pages;
    uint64_t running = 0x480;
    for (size_t at = 0; at + 16 <= pageMapBytes.size(); at += 16) {
        const uint64_t size = le64(pageMapBytes.data() + at);
        const int64_t id = static_cast<int64_t>(le64(pageMapBytes.data() + at + 8));
        const uint64_t key = id < 0 ? static_cast<uint64_t>(-(id + 1)) + 1 : static_cast<uint64_t>(id);
        if (size > fileSize)
            break;
        if (!pages.count(key))
            pages[key] = {key, running, size};
        running += size;
        if (running > fileSize)
            break;
    }
    auto smPage = pages.find(smId);
    if (smPage == pages.end() || smUncompressed < 1 || smUncompressed > kMaxSystemPage)
        return;
    std::vector<uint8_t> sectionMap;
    if (!parseR2007SysPage(smCompressed, smUncompressed, smCorrection, smPage->second.offset, sectionMap))
        return;

    std::vector<R21SectionInfo> sections;
    size_t at = 0;
    while (at + 64 <= sectionMap.size()) {
        const uint8_t* p = sectionMap.data() + at;
        R21SectionInfo s;
        s.dataSize = le64(p);
        s.maxSize = le64(p + 8);
        s.encryption = le64(p + 16);
        const uint64_t nameLength = le64(p + 32);
        s.encoding = le64(p + 48);
        s.pageCount = le64(p + 56);
        if (nameLength > sectionMap.size() - at - 64)
            break;
        const uint8_t* name = p + 64;
        for (uint64_t i = 0; i + 1 < nameLength; i += 2) {
            const uint16_t u = static_cast<uint16_t>(name[i] | (name[i + 1] << 8));
            if (u == 0)
                break;
            s.name.push_back(static_cast<char>(u & 0xFF));
        }
        at += 64 + static_cast<size_t>(nameLength);
        for (uint64_t i = 0; i < s.pageCount && at + 56 <= sectionMap.size(); ++i) {
            const uint8_t* q = sectionMap.data() + at;
            R21Page page;
            page.dataOffset = le64(q);
            page.pageSize = le64(q + 8);
            page.id = le64(q + 16);
            page.uncompressedSize = le64(q + 24);
            page.compressedSize = le64(q + 32);
            auto it = pages.find(page.id);
            if (it != pages.end()) {
                page.fileOffset = it->second.offset;
                page.fileSize = it->second.size;
            }
            s.pages.push_back(page);
            at += 56;
        }
        if (!s.name.empty())
            sections.push_back(std::move(s));
    }
    const R21SectionInfo* classesSection = nullptr;
    const R21SectionInfo* handlesSection = nullptr;
    const R21SectionInfo* objectsSection = nullptr;
    for (const R21SectionInfo& s : sections) {
        if (s.name.find("Classes") != std::string::npos)
            classesSection = &s;
        if (s.name.find("Handles") != std::string::npos)
            handlesSection = &s;
        if (s.name.find("AcDbObjects") != std::string::npos)
            objectsSection = &s;
    }
    auto readSection = [&](const R21SectionInfo* s, std::vector<uint8_t>& out) {
        if (!s || s->dataSize == 0 || s->dataSize >= 4 * fileSize)
            return;
        out.assign(static_cast<size_t>(s->dataSize), 0);
        readR2007DataSection(*s, pages, out);
    };
    std::vector<uint8_t> classBytes, handles, objects;
    readSection(classesSection, classBytes);
    if (!classBytes.empty())
        parseClassSection(classBytes);
    readSection(handlesSection, handles);
    readSection(objectsSection, objects);
    walkSections(objects, handles, result);
}

std::vector<LWPolyline> DwgParserR2004Plus::walkObjects()
{
    std::vector<LWPolyline> result;
    clearLists();
    flags = DwgVersionFlags::fromVersion(version);
    flags.r13r14 = false;
    DwgLegacyFlagScope legacy(false);
    if (version == "AC1021")
        readR2007(result);
    else
        readR2004(result);
    return result;
}

std::vector<LWPolyline> DwgParserR2004Plus::parse()
{
    std::vector<LWPolyline> result = walkObjects();
    if (!options.countOnly)
        finishDwgDrawing(*this, result, limits);
    return result;
}

} // namespace Corva
