#pragma once

#include "dxf/write/dxfrectclip.h"
#include "dxf/write/export/exportlot.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <functional>

// Small readers of sheet viewports for the sheet DXF export (scale mode, viewport kind, frozen
// layers, model layers seen through a viewport), and the pages of a layout flattened into model
// space one below the other. The design JSON is outside input: a
// missing key or a value of another type gives the default, nothing fails.

// The viewport without "_dxf_effective_scale_denominator", also removed from its "properties".
QJsonObject viewportWithoutResolvedExportScale(QJsonObject viewport);

// "scale_mode" of the element, else of its properties, else "rounded"; trimmed, lower case.
QString effectiveViewportScaleMode(const QJsonObject& viewport);

// A number as it is; a string read as a C-locale decimal (blanks around allowed); else def.
// Values that are not finite give def as well.
double jsonToDouble(const QJsonValue& value, double def);

// "viewport_type" of the element, else of its properties, else "principal"; trimmed, lower case.
QString viewportSemanticType(const QJsonObject& viewport);

// Visibility keys of the viewport's own "cad_frozen_layers".
QSet<QString> viewportFrozenLayerKeys(const QJsonObject& viewport);

// Whether the viewport shows the model layer: always when it shows base entities (the first of
// "show_base_entities", "show_base_geometries", "show_model_base" present; true when none is),
// else only the layers marked always visible (visibility keys).
bool viewportBaseLayerVisible(const QSet<QString>& alwaysVisibleLayerKeys,
                              const QJsonObject& viewport, const QString& layer);

// The visibility keys of the "project_layers" entries marked "viewport_always_visible".
QSet<QString> viewportAlwaysVisibleLayerKeys(const QJsonObject& projectPayload);

namespace Corva {

// One page of a layout flattened into model space.
struct FlattenLayoutPage
{
    QJsonObject design;        // with the page's lot variant applied
    QJsonArray elements;       // the design's elements that meet the page
    QJsonArray extraElements;  // empty when collected
    QRectF paperRect;          // 0, 0 and the page size (millimetres)
    double verticalOffset = 0; // where the page starts in the flattened drawing
    int lotIndex = -1;         // -1: no lot variant
};

// The pages of a flattened export, one below the other with the gap between them.
struct FlattenLayoutPageCollector
{
    QList<FlattenLayoutPage> pages;
    double verticalOffset = 0.0;
    double largestWidth = 0.0;
    double gap = 0.0; // negative counts as 0

    // Appends the page of a design whose lot variant the caller has applied, with its page size.
    void collect(const QJsonObject& designWithVariant, const QSizeF& pageSize, int lotIndex);
};

// Merges the sampled ring of lots[index] into bounds when the lot has vertices, is not a
// street, is visible and its layer is visible (layerVisible); appends the sampled ring to
// rings when given. Indexes outside the list change nothing.
void mergeViewportLotBounds(WorldBounds& bounds, const QList<ExportLot>& lots, int index,
                            const std::function<bool(const QString&)>& layerVisible,
                            QList<QList<QPointF>>* rings = nullptr);

} // namespace Corva
