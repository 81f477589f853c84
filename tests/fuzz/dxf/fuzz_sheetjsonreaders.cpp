// Viewport and element readers of the sheet DXF export read the design JSON of a project file,
// which is outside input: whatever it holds, they must neither crash nor hang, and the numbers
// they hand on must be finite.
#include "dxf/write/sheet/sheetjsonreaders.h"

#include <QJsonDocument>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 100000)
        return 0;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QJsonObject root = doc.object();
    const QSet<QString> always = viewportAlwaysVisibleLayerKeys(root);
    Corva::FlattenLayoutPageCollector pages;
    pages.gap = jsonToDouble(root.value(QStringLiteral("gap")), 0.0);
    if (!std::isfinite(pages.gap))
        std::abort();
    for (const QJsonValue& v : root.value(QStringLiteral("elements")).toArray()) {
        const QJsonObject e = v.toObject();
        (void)viewportWithoutResolvedExportScale(e);
        (void)effectiveViewportScaleMode(e);
        (void)viewportSemanticType(e);
        (void)viewportFrozenLayerKeys(e);
        (void)viewportBaseLayerVisible(always, e, e.value(QStringLiteral("layer")).toString());
        if (!std::isfinite(jsonToDouble(e.value(QStringLiteral("z_value")), 0.0)))
            std::abort();
    }
    pages.collect(root, QSizeF(420, 297), 0);
    return 0;
}
