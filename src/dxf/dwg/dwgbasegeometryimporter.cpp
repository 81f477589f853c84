#include "dxf/dwg/dwgbasegeometryimporter.h"

#include "dxf/dwg/dwgreader.h"

#include <QFileInfo>

namespace Corva {

DwgBaseGeometryImporter::Summary DwgBaseGeometryImporter::scanSummary(const QString& path,
                                                                      const std::atomic<bool>* cancel)
{
    Summary s;
    if (!QFileInfo::exists(path)) {
        s.error = QStringLiteral("No existe el archivo: %1").arg(path);
        return s;
    }
    const DwgReader::BaseGeometrySummary r = DwgReader::scanForBaseGeometry(path, cancel);
    s.ok = r.ok;
    s.error = r.error;
    s.geometryCount = r.geometryCount;
    s.textCount = r.textCount;
    s.hatchCount = r.hatchCount;
    return s;
}

DxfBridge::ReadResult DwgBaseGeometryImporter::read(const QString& path, const ImportOptions& options,
                                                    const std::atomic<bool>* cancel)
{
    DxfBridge::ReadResult r = DwgReader::readDwgForBaseGeometry(
        path, {options.importGeometry, options.importTexts, options.importHatches, false}, cancel);
    if (!r.ok)
        return r;
    if (!options.importTexts)
        r.texts.clear();
    auto isHatch = [](const DxfBridge::DxfPolygon& p) {
        return p.entityType.compare(QLatin1String("HATCH"), Qt::CaseInsensitive) == 0;
    };
    if (!options.importHatches || !options.importGeometry) {
        auto unwanted = [&](const DxfBridge::DxfPolygon& p) {
            return isHatch(p) ? !options.importHatches : !options.importGeometry;
        };
        for (auto it = r.polygonsByLayer.begin(); it != r.polygonsByLayer.end();) {
            it.value().removeIf(unwanted);
            it = it.value().isEmpty() ? r.polygonsByLayer.erase(it) : std::next(it);
        }
        if (!options.importGeometry)
            r.openGeometries.clear();
        else
            r.openGeometries.removeIf(unwanted);
    }
    return r;
}

} // namespace Corva
