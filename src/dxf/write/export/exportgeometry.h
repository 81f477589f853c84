#pragma once

#include "core/vertex.h"
#include "model/entities/basegeometrycallout.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

#include <cmath>

// The base geometries of an export payload ("base_geometries"): one record per geometry with
// its DXF layer, colours, fill, lineweight and linetype decoded. The layout and the model-space
// exporters read them with different rules; each has its record and reader below.

// Layout exporter's record.
struct ExportGeometry
{
    QString id;
    QString displayName;
    QString dxfLayerName;
    QString sourceType;
    QString geometryType;
    bool visible = true;
    bool hasFill = false;
    QJsonObject leader;
    QJsonObject hatch;
    QString entityType;
    bool fillUsesEntityColor = false;
    qint32 colorAci = -1;
    QColor color;
    QColor fillColor;
    qint32 lineWeight = -1;
    double polylineWidth = 0.0;
    QString linetypeName; // empty: no override
    double linetypeScale = 1.0;
    Corva::BaseGeometryCallout::Settings nameCallout;
    QString layerName;
    double radius = 0.0;
    QString subtipo;
    QList<Corva::Vertex> vertices;
    QJsonObject labelOffsets;
};

// Model-space exporter's record.
struct ModelExportGeometry
{
    QString displayName;
    QString dxfLayerName;
    QString sourceType;
    QString geometryType;
    QString entityType;
    bool visible = true;
    bool hasFill = false;
    QJsonObject leader;
    QJsonObject hatch;
    bool fillUsesEntityColor = false;
    QColor fillColor;
    QColor color;
    qint32 colorAci = -1;
    qint32 lineWeight = -1;
    double polylineWidth = 0.0;
    qint32 linetypeOverride = -1;
    double linetypeScaleOverride = 0.0;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 360.0;
    double majorAxisX = 0.0;
    double majorAxisY = 0.0;
    double minorRatio = 1.0;
    double startParam = 0.0;
    double endParam = 2 * M_PI;
    QString pointLabel;
    QString pointDescription;
    Corva::BaseGeometryCallout::Settings nameCallout;
    QString layerName;
    QList<Corva::Vertex> vertices;
};

// Records of "base_geometries" with at least one vertex, in array order.
QList<ExportGeometry> parseBaseGeometries(const QJsonObject& payload);
QList<ModelExportGeometry> parseModelBaseGeometries(const QJsonObject& payload);

// Model-space colour readers: an array of at least three integers each within 0..255 (no
// clamping: a component outside makes the colour invalid); a value: such an array, or a
// non-empty colour string.
QColor modelJsonRgbColor(const QJsonArray& array);
QColor modelJsonRgbColor(const QJsonValue& value);
// A solid fill's colour from its "r", "g", "b" and "a" (whole numbers, else 0 and 255 for "a",
// clamped to 0..255); invalid unless all of "r", "g", "b" are present. "alpha" is not read.
QColor solidFillComponentColor(const QJsonObject& fill);
// (element 0, element 1) of an array, 0 where missing.
QPointF jsonArrayToPointF(const QJsonValue& value);
