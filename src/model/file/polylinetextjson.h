#pragma once

#include "model/entities/polylinedata.h"
#include "model/entities/surveycsvschema.h"
#include "model/entities/textdata.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>

// The "polylines_data", "textos_cad_data" and survey CSV schema entries of the project file.
namespace Corva {

QJsonObject polylineToJson(const PolylineData& polyline);
QJsonArray polylineListToJson(const QList<PolylineData>& polylines);
// Appends the polylines of `section` (anything but an array gives none). Identifiers are
// unique within the section (case-folded); a blank or repeated one becomes
// "CAD_POLYLINE_<position>" (with "_2", "_3" ... when that is taken too).
void readPolylineList(const QJsonValue& section, QList<PolylineData>& polylines);

QJsonObject cadTextToJson(const TextData& text);
QJsonArray cadTextListToJson(const QList<TextData>& texts);
// Appends the texts of `section`; non-object elements are skipped but keep their position
// for generated identifiers ("CAD_TEXT_<position>").
void readCadTextList(const QJsonValue& section, QList<TextData>& texts);

// All nine keys, "delimiter" as a one-character text.
QJsonObject surveyCsvSchemaToJson(const SurveyCsvSchema& schema);
// Starts from an empty schema with delimiter ','.
SurveyCsvSchema surveyCsvSchemaFromJson(const QJsonObject& object);
// Writes "puntos_csv_schema" and "puntos_csv_schemas_by_layer" into `root`; schemas without a
// column order are left out.
void writeSurveyCsvSchemas(const SurveyCsvSchema& defaultSchema,
                           const QMap<QString, SurveyCsvSchema>& byLayer, QJsonObject& root);
// Resets both and reads them from `root`; per-layer schemas are filed under the canonical
// layer name.
void readSurveyCsvSchemas(const QJsonObject& root, SurveyCsvSchema& defaultSchema,
                          QMap<QString, SurveyCsvSchema>& byLayer);

} // namespace Corva
