#pragma once

#include "dxf/dxfbridge.h"

#include <QString>

#include <atomic>

namespace Corva {

// Reads a DWG drawing as base geometry (reference linework, hatches and texts) trimmed to what
// the caller asked for, and summarises a drawing before the import.
class DwgBaseGeometryImporter
{
public:
    struct ImportOptions
    {
        bool importGeometry;
        bool importTexts;
        bool importHatches;
    };
    struct Summary
    {
        bool ok = false;
        QString error;
        int32_t geometryCount = 0;
        int32_t textCount = 0;
        int32_t hatchCount = 0;
    };

    static Summary scanSummary(const QString& path, const std::atomic<bool>* cancel = nullptr);
    static DxfBridge::ReadResult read(const QString& path, const ImportOptions& options,
                                      const std::atomic<bool>* cancel = nullptr);
};

} // namespace Corva
