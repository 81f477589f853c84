#pragma once

#include "dxf/dwg/dwgobjects.h"

#include <map>
#include <string>
#include <vector>

namespace Corva {

// Reader of the page-based formats "AC1018" (2004) to "AC1032" (2018): the page map and section
// map lead to the classes, handles and objects sections, which are assembled from their pages
// and handed to the object walk; then the plan-view finish.
class DwgParserR2004Plus : public DwgDrawingLists
{
public:
    struct SectionPageMapEntry
    {
        int32_t number = 0;
        uint32_t size = 0;
        uint64_t address = 0;
    };
    struct SectionPage
    {
        int32_t number = 0;
        uint32_t dataSize = 0;
        uint64_t startOffset = 0;
    };
    struct SectionInfo
    {
        uint64_t size = 0;
        uint32_t pageCount = 0;
        uint32_t maxDecompressedSize = 0;
        uint32_t unknown = 0;
        uint32_t compressed = 0;
        uint32_t sectionId = 0;
        uint32_t encrypted = 0;
        std::string name;
        std::vector<SectionPage> pages;
    };
    struct R21PageMapEntry
    {
        uint64_t id = 0;
        uint64_t offset = 0;
        uint64_t size = 0;
    };
    struct R21Page
    {
        uint64_t id = 0;
        uint64_t fileOffset = 0;
        uint64_t fileSize = 0;
        uint64_t dataOffset = 0;
        uint64_t pageSize = 0;
        uint64_t uncompressedSize = 0;
        uint64_t compressedSize = 0;
    };
    struct R21SectionInfo
    {
        uint64_t dataSize = 0;
        uint64_t maxSize = 0;
        uint64_t encryption = 0;
        uint64_t encoding = 0;
        uint64_t pageCount = 0;
        std::string name;
        std::vector<R21Page> pages;
    };

    explicit DwgParserR2004Plus(const DwgReadOptions& options, const DwgReadLimits& limits = {});

    bool load(const std::string& path);
    void loadBytes(std::vector<uint8_t> bytes);
    std::vector<LWPolyline> parse();
    std::vector<LWPolyline> walkObjects();

    // Assembles one 2004-format section from its pages; false when nothing was placed.
    bool readR2004DataSection(const SectionInfo& section, const std::vector<SectionPageMapEntry>& pageMap,
                              std::vector<uint8_t>& out) const;
    bool parseR2007SysPage(uint64_t compressedSize, uint64_t uncompressedSize, uint64_t correction,
                           uint64_t offset, std::vector<uint8_t>& out) const;
    void readR2007DataSection(const R21SectionInfo& section, const std::map<uint64_t, R21PageMapEntry>& pages,
                              std::vector<uint8_t>& out) const;
    void parseClassSection(const std::vector<uint8_t>& bytes);

    std::vector<uint8_t> fileBytes;
    std::string version;
    DwgReadOptions options;
    DwgReadLimits limits;
    DwgVersionFlags flags;

private:
    void readR2004(std::vector<LWPolyline>& result);
    void readR2007(std::vector<LWPolyline>& result);
    void walkSections(const std::vector<uint8_t>& objects, const std::vector<uint8_t>& handles,
                      std::vector<LWPolyline>& result);

public:
    // Objects found by scanning the objects section when the drawing carries no object map.
    void parseObjects(const std::vector<uint8_t>& objects, std::vector<LWPolyline>& result);
};

} // namespace Corva
