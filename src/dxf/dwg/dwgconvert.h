#pragma once

#include "dxf/dwg/dwgrecords.h"
#include "dxf/dxfbridge.h"
#include "dxf/read/nativedxfreader.h"

#include <QString>

#include <string>

namespace Corva {

// Layer, linetype and style names become QStrings once per thread: equal names share one string.
QString internedDwgName(const std::string& name);
// Lower-case hexadecimal without leading zeros.
QString dwgHandleText(uint64_t handle);

void appendDwgLayerRecordsToLayerTable(DxfBridge::ReadResult& result,
                                       const std::map<std::string, DwgLayerRecordInfo>& layers);
DxfBridge::DxfPolygon lwpolyToPolygon(const LWPolyline& record);
DxfBridge::DxfPolygon lineToOpenPolyline(const LineEntity& record);
void appendDwgTextsToReadResult(DxfBridge::ReadResult& result, const std::vector<TextEntity>& texts,
                                const std::vector<MTextEntity>& mtexts, const NativeDxfReader::StyleMap& styles);
// The DWG text styles as the DXF reader's style table: font files with the SHX default, font
// family, and bold and italic from the font flags or guessed from the names.
NativeDxfReader::StyleMap dwgTextStyleTable(const std::vector<DxfTextStyleRecord>& records);

struct DwgBaseGeometrySwitches
{
    bool includeGeometry = true;
    bool includeTexts = true;
    bool includeHatches = true;
    bool sanitize = true;
};

// Every kind the reader collects, ordered by handle and numbered, ByLayer attributes resolved
// from the layer table.
DxfBridge::ReadResult convertCollectedToBaseGeometry(const DwgCollectedEntities& entities,
                                                     const DwgBaseGeometrySwitches& options);

} // namespace Corva
