#include "dxf/write/sheet/sheetjsonreaders.h"

#include "dxf/write/dxfgeometry.h"
#include "dxf/write/export/exportlayers.h"
#include "model/file/jsonfieldreaders.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QString kResolvedScaleKey = QStringLiteral("_dxf_effective_scale_denominator");

// The element's own text value of key, else its properties', else def; trimmed, lower case.
QString ownOrPropertyText(const QJsonObject& element, const QString& key, const QString& def)
{
    QJsonValue v = element.value(key);
    if (v.isUndefined())
        v = element.value(QStringLiteral("properties")).toObject().value(key);
    if (v.isUndefined())
        return def;
    return v.toString().trimmed().toLower();
}

} // namespace

QJsonObject viewportWithoutResolvedExportScale(QJsonObject viewport)
{
    viewport.remove(kResolvedScaleKey);
    QJsonObject properties = viewport.value(QStringLiteral("properties")).toObject();
    if (properties.contains(kResolvedScaleKey)) {
        properties.remove(kResolvedScaleKey);
        viewport.insert(QStringLiteral("properties"), properties);
    }
    return viewport;
}

QString effectiveViewportScaleMode(const QJsonObject& viewport)
{
    return ownOrPropertyText(viewport, QStringLiteral("scale_mode"), QStringLiteral("rounded"));
}

double jsonToDouble(const QJsonValue& value, double def)
{
    double v = def;
    if (value.isDouble()) {
        v = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        const double parsed = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (ok)
            v = parsed;
    }
    return std::isfinite(v) ? v : def;
}

QString viewportSemanticType(const QJsonObject& viewport)
{
    return ownOrPropertyText(viewport, QStringLiteral("viewport_type"), QStringLiteral("principal"));
}

QSet<QString> viewportFrozenLayerKeys(const QJsonObject& viewport)
{
    QSet<QString> keys;
    const QJsonArray frozen = viewport.value(QStringLiteral("cad_frozen_layers")).toArray();
    for (const QJsonValue& v : frozen) {
        const QString name = v.toString().trimmed();
        if (!name.isEmpty())
            keys.insert(physicalLayerVisibilityKey(name));
    }
    return keys;
}

bool viewportBaseLayerVisible(const QSet<QString>& alwaysVisibleLayerKeys,
                              const QJsonObject& viewport, const QString& layer)
{
    bool showsBase = true;
    for (const char* key : {"show_base_entities", "show_base_geometries", "show_model_base"}) {
        const QJsonValue v = viewport.value(QLatin1StringView(key));
        if (!v.isUndefined()) {
            showsBase = v.toBool(v.toDouble(1.0) != 0.0);
            break;
        }
    }
    return showsBase || alwaysVisibleLayerKeys.contains(physicalLayerVisibilityKey(layer));
}

QSet<QString> viewportAlwaysVisibleLayerKeys(const QJsonObject& projectPayload)
{
    QSet<QString> keys;
    const QJsonArray layers = projectPayload.value(QStringLiteral("project_layers")).toArray();
    for (const QJsonValue& v : layers) {
        const QJsonObject layer = v.toObject();
        if (!layer.value(QStringLiteral("viewport_always_visible")).toBool(false))
            continue;
        const QString name = layer.value(QStringLiteral("name")).toString().trimmed();
        if (!name.isEmpty())
            keys.insert(physicalLayerVisibilityKey(name));
    }
    return keys;
}

namespace Corva {

void FlattenLayoutPageCollector::collect(const QJsonObject& designWithVariant,
                                         const QSizeF& pageSize, int lotIndex)
{
    FlattenLayoutPage page;
    page.design = designWithVariant;
    page.paperRect = QRectF(QPointF(0, 0), pageSize);
    page.elements = elementsIntersectingPaper(
        designWithVariant.value(QStringLiteral("elements")).toArray(), page.paperRect);
    page.verticalOffset = verticalOffset;
    page.lotIndex = lotIndex;
    pages.append(page);
    largestWidth = std::max(largestWidth, pageSize.width());
    verticalOffset += pageSize.height() + std::max(gap, 0.0);
}

void mergeViewportLotBounds(WorldBounds& bounds, const QList<ExportLot>& lots, int index,
                            const std::function<bool(const QString&)>& layerVisible,
                            QList<QList<QPointF>>* rings)
{
    if (index < 0 || index >= lots.size())
        return;
    const ExportLot& lot = lots[index];
    if (lot.vertices.isEmpty() || lot.isStreet || !lot.visible
        || (layerVisible && !layerVisible(lot.layerName)))
        return;
    const QList<QPointF> ring = approximateVertexChain(lot.vertices, true, 32);
    WorldBounds own;
    for (const QPointF& p : ring) {
        if (std::isfinite(p.x()) && std::isfinite(p.y()))
            own.addPoint(p.x(), p.y());
    }
    if (own.valid && rings)
        rings->append(ring);
    bounds.merge(own);
}

} // namespace Corva
