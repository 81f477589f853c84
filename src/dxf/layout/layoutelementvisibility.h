#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

// Which sheet elements and paper layers reach a layout DXF file. The paper layer visibility map
// goes from the normalised DXF layer name (exact, case kept) to visible; a layer the map does
// not hold counts as visible.

// "properties" as an object (empty when missing or of another type).
QJsonObject elementProps(const QJsonObject& element);
// The normalised DXF layer of "layer"; "Default" when missing, empty or not a string.
QString elementLayer(const QJsonObject& element);
// The element's own "visible" (default true), then its layer's visibility.
bool elementVisible(const QJsonObject& element, const QHash<QString, bool>& layerVisibility);
// Visible elements, and also CAD elements and texts on hidden paper layers.
bool elementExported(const QJsonObject& element, const QHash<QString, bool>& layerVisibility);
// Appends the normalised name unless the list already holds it (exact comparison).
void appendLayer(QList<QString>& layers, const QString& name);

// A storage type in its stored form: trimmed, upper case, hyphens and blanks as underscores.
QString normalizeStorageType(const QString& type);
// The CAD drawing element types of sheets.
bool isCadElementType(const QString& storageType);

// The design's paper layer visibility: every key of "canvas_settings" "layers" (read as a
// flag, default true), then every "paper_layers" entry with a non-empty normalised "name"
// ("visible", default true); later entries replace earlier ones.
QHash<QString, bool> layoutPaperLayerVisibility(const QJsonObject& design);

// The normalised layers of the visible elements of the list, an element on a hidden paper
// layer counting only when it is exported anyway.
QSet<QString> exportedPaperElementLayers(const QJsonObject& design, const QJsonArray& elements);
// The same for the design's own "elements".
QSet<QString> exportedPaperElementLayers(const QJsonObject& design);
