#include "dxf/dwg/dwgparserr2000.h"

#include "dxf/dwg/dwgfile.h"
#include "dxf/dwg/dwgpostprocess.h"
#include "dxf/dwg/dwgsalvage.h"

#include <cstring>

namespace Corva {

namespace {

const uint8_t kClassSentinel[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                    0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

uint32_t rl(const std::vector<uint8_t>& d, size_t at)
{
    return static_cast<uint32_t>(d[at]) | (static_cast<uint32_t>(d[at + 1]) << 8)
        | (static_cast<uint32_t>(d[at + 2]) << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

} // namespace

DwgParserR2000::DwgParserR2000(const DwgReadOptions& opts, const DwgReadLimits& lim) : options(opts), limits(lim)
{
}

bool DwgParserR2000::load(const std::string& path)
{
    return readDwgFileBytes(path, data);
}

bool DwgParserR2000::readHeaderAndClasses()
{
    const uint64_t fileSize = data.size();
    if (fileSize < 32)
        return false;
    const uint32_t count = rl(data, 0x15);
    if (count > 30)
        return false;
    sectionLocators.clear();
    for (uint32_t i = 0; i < count && 0x22 + 9ull * i <= fileSize; ++i) {
        const size_t at = 0x19 + 9 * static_cast<size_t>(i);
        SectionLocator l;
        l.recordNumber = data[at];
        l.seeker = static_cast<int32_t>(rl(data, at + 1));
        l.size = static_cast<int32_t>(rl(data, at + 5));
        sectionLocators.push_back(l);
    }
    auto locator = [this, fileSize](uint8_t number, SectionLocator& out) {
        for (const SectionLocator& l : sectionLocators)
            if (l.recordNumber == number) {
                if (l.seeker < 0 || l.size < 0
                    || static_cast<uint64_t>(l.seeker) + static_cast<uint64_t>(l.size) > fileSize)
                    return false;
                out = l;
                return true;
            }
        return false;
    };

    SectionLocator classesAt;
    if (!locator(1, classesAt))
        return false;
    uint64_t start = static_cast<uint64_t>(classesAt.seeker);
    if (start + 16 <= fileSize && std::memcmp(data.data() + start, kClassSentinel, 16) == 0)
        start += 16;
    if (start + 4 > fileSize)
        return false;
    const uint64_t classBytes = rl(data, start);
    const uint64_t classEnd = std::min<uint64_t>(start + 4 + classBytes, fileSize);
    BitReader cr(data.data(), classEnd, (start + 4) * 8);
    classes = readDwgClassRecords(cr, DwgVersionFlags::fromVersion(std::string(data.begin(), data.begin() + 6)),
                                  nullptr, 100, false);

    SectionLocator mapAt;
    if (!locator(2, mapAt))
        return false;
    objectMap = readDwgObjectMap(data.data(), data.size(), static_cast<size_t>(mapAt.seeker),
                                 static_cast<size_t>(mapAt.seeker) + static_cast<size_t>(mapAt.size));
    return true;
}

std::vector<LWPolyline> DwgParserR2000::walkObjects()
{
    std::vector<LWPolyline> result;
    clearLists();
    const std::string version = data.size() >= 6 ? std::string(data.begin(), data.begin() + 6) : std::string();
    DwgLegacyFlagScope legacy(version < std::string("AC1015"));
    if (!readHeaderAndClasses())
        return result;
    DwgVersionFlags flags = DwgVersionFlags::fromVersion(version);
    flags.r2004 = flags.r2007 = flags.r2010 = flags.r2013 = flags.r2018 = false;
    DwgObjectWalker walker(*this, result, options, flags, limits);
    walker.walk(data.data(), data.size(), objectMap);
    if (!options.countOnly && result.empty() && !limits.cancelled()) {
        LWPolyline found;
        if (extract2DDPolylineFromByteAlignedBuffer(data.data(), data.size(), found))
            result.push_back(std::move(found));
    }
    return result;
}

std::vector<LWPolyline> DwgParserR2000::parse()
{
    const std::string version = data.size() >= 6 ? std::string(data.begin(), data.begin() + 6) : std::string();
    DwgLegacyFlagScope legacy(version < std::string("AC1015"));
    std::vector<LWPolyline> result = walkObjects();
    if (!options.countOnly)
        finishDwgDrawing(*this, result);
    return result;
}

} // namespace Corva
