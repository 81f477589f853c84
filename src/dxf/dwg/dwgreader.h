#pragma once

#include "dxf/dwg/dwgobjects.h"
#include "dxf/dxfbridge.h"

#include <QString>

#include <atomic>
#include <string>

namespace Corva {

// Entry to the DWG reader: DWG drawings from R13 ("AC1012") to 2018 ("AC1032"), and DXF text
// files when the path ends in ".dxf". Synchronous; callers run it in their background tasks and
// may pass a cancel flag, polled while the objects are walked.
class DwgReader
{
public:
    struct BaseGeometryReadOptions
    {
        bool includeGeometry;
        bool includeTexts;
        bool includeHatches;
        bool sanitize;
    };
    struct BaseGeometrySummary
    {
        bool ok = false;
        QString error;
        int32_t geometryCount = 0;
        int32_t textCount = 0;
        int32_t hatchCount = 0;
    };

    static DxfBridge::ReadResult readDwg(const QString& path, const std::atomic<bool>* cancel = nullptr);
    static DxfBridge::ReadResult readDwgForLotPreload(const QString& path, const std::atomic<bool>* cancel = nullptr);
    static BaseGeometrySummary scanForBaseGeometry(const QString& path, const std::atomic<bool>* cancel = nullptr);
    static DxfBridge::ReadResult readDwgForBaseGeometry(const QString& path, const BaseGeometryReadOptions& options,
                                                        const std::atomic<bool>* cancel = nullptr);
};

struct DwgFileType
{
    std::string version;
    bool dxfText = false;
    bool opened = false; // the file could be opened and read (always false for DXF text)
};

DwgFileType detectFileType(const std::string& path);

DxfBridge::ReadResult readDwgInternal(const QString& path, const DwgReadOptions& options,
                                      const DwgReadLimits& limits = {});
bool collectDwgEntities(const QString& path, const DwgReadOptions& options, DwgCollectedEntities& entities,
                        DwgEntityCounts& counts, QString* error, const DwgReadLimits& limits = {});

// The same from bytes already in memory (tests and fuzzing): `version` decides the parser.
bool collectDwgEntitiesFromBytes(std::vector<uint8_t> bytes, const DwgReadOptions& options,
                                 DwgCollectedEntities& entities, DwgEntityCounts& counts, QString* error,
                                 const DwgReadLimits& limits = {});

} // namespace Corva
