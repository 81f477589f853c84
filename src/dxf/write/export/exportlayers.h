#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRectF>
#include <QSet>
#include <QString>

// Layer visibility and lineweights of an export, read from the export payload.

// The key of a model layer in the visibility maps: normalised, then case-folded, so that
// "Lotes", "LOTES" and " lotes " share one entry.
QString physicalLayerVisibilityKey(const QString& layer);
// "project_layers" -> key -> "visible" (default true); later entries win.
QHash<QString, bool> buildPhysicalLayerVisibility(const QJsonObject& payload);
// Hidden layers of "project_layers" then "paper_layers": 1 hidden, 2 hidden and frozen; a
// visible entry removes its key.
QHash<QString, int> buildHiddenLayerState(const QJsonObject& payload);
// The elements whose rectangle ("x", "y", "width", "height"; zero sizes raised to 1e-6)
// overlaps the paper with a non-empty area; values that are not objects are kept.
QJsonArray elementsIntersectingPaper(const QJsonArray& elements, const QRectF& paper);
// "Default" always; any other layer when an exported element uses it.
bool shouldExportPaperLayerDefinition(const QString& layer, const QSet<QString>& exportedLayers);
// The nearest standard lineweight (ties to the smaller); 0 and below give 0, above 210 give 211.
int snapDxfLineWeightCode(int lineweight);
// The model-space exporter's lineweight of a model layer: -1 when it has none.
int modelPhysicalLayerLineWeightCode(const QHash<QString, double>& strokeWidthsMm,
                                     const QString& layer);

namespace Corva {
// "NE" or "EN" from "orden_coordenadas", else "coordinate_order", else the fallback.
QString cdtCoordinateOrder(const QJsonObject& settings, const QString& fallback);
} // namespace Corva
