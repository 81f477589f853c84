#pragma once

#include "dxf/dwg/dwgobjects.h"

#include <string>
#include <vector>

namespace Corva {

// Reader of "AC1012", "AC1014" and "AC1015" drawings: the header's section locators, the class
// section, the object map and one walk over the objects, then the plan-view finish.
class DwgParserR2000 : public DwgDrawingLists
{
public:
    struct SectionLocator
    {
        uint8_t recordNumber = 0;
        int32_t seeker = 0;
        int32_t size = 0;
    };

    explicit DwgParserR2000(const DwgReadOptions& options, const DwgReadLimits& limits = {});

    bool load(const std::string& path);
    // Takes the file from memory instead of a path (tests and fuzzing).
    void loadBytes(std::vector<uint8_t> bytes) { data = std::move(bytes); }
    std::vector<LWPolyline> parse();
    // The object walk alone, without the plan-view finish (paper space, expansion, names).
    std::vector<LWPolyline> walkObjects();

    std::vector<uint8_t> data;
    DwgReadOptions options;
    DwgReadLimits limits;
    std::vector<SectionLocator> sectionLocators;
    std::vector<DwgObjectMapEntry> objectMap;

private:
    bool readHeaderAndClasses();
};

} // namespace Corva
