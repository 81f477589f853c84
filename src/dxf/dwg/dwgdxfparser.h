#pragma once

#include "dxf/dwg/dwgrecords.h"

#include <atomic>
#include <string>

namespace Corva {

// Small line-oriented reader of DXF text for the DWG path: LAYER and STYLE records and the
// LWPOLYLINE, LINE, CIRCLE, ARC, TEXT, MTEXT, SPLINE, HATCH, POINT and ELLIPSE entities of the
// ENTITIES section, as the DWG records. Declared vertex, path and point counts never size a
// list: what the file holds is read, up to the declared count.
struct DxfParser
{
    // Stops early (keeping what was read) when `cancel` is set.
    static DxfParseResult parse(const std::string& path, const std::atomic<bool>* cancel = nullptr);
    static DxfParseResult parseText(const std::string& text);
};

int32_t dxfFieldToInt(const std::string& s);
double dxfFieldToDouble(const std::string& s);
uint32_t dxfFieldToUInt(const std::string& s);
int32_t dxfFieldToCount(const std::string& s);
// True when the text has 1..8192 bytes and a letter, digit, high byte, backslash, brace or space.
bool dxfTextContentUsable(const std::string& s);

} // namespace Corva
