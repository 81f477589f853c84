#pragma once

#include "dxf/dxfbridge.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// The main program's side of reading GIS vectors through the raster helper, and the small
// conversions of its answers.
namespace Corva {

// Runs `Rastiva read-vector <input> <answer file>` and takes back the answer file's JSON object
// (its "ok" true). On failure returns false with a Spanish message and leaves `answer` alone.
bool runRastivaReadVector(const QString& inputPath, QJsonObject& answer, QString& error);

// The helper's "crs" object as the read result's coordinate-system record.
DxfBridge::CrsInfo crsInfoFromGdalVectorJson(const QJsonObject& crs);

// The string form of each element; an element that is not a string gives an empty string.
QStringList stringListFromJsonArray(const QJsonArray& array);

// The Shapefile reader's attribute step: DBF field names and one value row per record, applied
// to the polygons made from one shape record (1-based record number).
struct ShapefileAttributeStep
{
    QStringList fieldNames;
    QList<QStringList> rows;
    int recordNumber = 0;

    void operator()(DxfBridge::DxfPolygon& polygon) const;
};

} // namespace Corva
