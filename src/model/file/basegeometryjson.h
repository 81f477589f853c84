#pragma once

#include "model/file/jsonfieldreaders.h"
#include "model/entities/linedata.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// The "lineas_data" section of the project file: one object per base geometry, in list
// order. Reading never fails: every element yields exactly one record.
namespace Corva {

QJsonObject baseGeometryVertexToJson(const Vertex& vertex);
Vertex baseGeometryVertexFromJson(const QJsonObject& object);

QJsonObject baseGeometryToJson(const LineData& line);
QJsonArray baseGeometryListToJson(const QList<LineData>& lines);

// Reads the elements of one "lineas_data" array in order. The identifiers of one load share
// one set (case-folded), so the reader object must live for the whole array.
class BaseGeometryReader
{
public:
    void reserve(qsizetype count);
    // Builds the record of the element at zero-based `index` (a non-object element reads as
    // an empty object), applies normalizeManualCircleLineData and returns it.
    LineData read(const QJsonValue& element, qsizetype index);

private:
    FileRead::IdRegistry m_ids;
};

// Appends the records of `section` (the value of "lineas_data"; anything but an array gives
// none) to `lines`.
void readBaseGeometryList(const QJsonValue& section, QList<LineData>& lines);

// Circles stored as rings of points (and circle records missing their kind) become proper
// circle records: one centre vertex, a radius, geometry type "circle", entity type "CIRCLE".
void normalizeManualCircleLineData(LineData& line);

} // namespace Corva
