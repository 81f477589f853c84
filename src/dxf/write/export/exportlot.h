#pragma once

#include "core/vertex.h"
#include "model/lot/lot.h"
#include "model/lot/vertexcirclefill.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

// One lot of an export payload's lots array, read once per export.
struct ExportLot
{
    Corva::Lot lot; // the lot's uuid, vertices and manual annotation placements, when it has any
    int index = -1;
    QString stableRef;
    QString uuid;
    QString idLote;
    QString handle;
    QString displayName;
    QString layerName;
    QString propietario;
    QString uso;
    QString servicioEquipamiento;
    QString sourceType;
    QString manzana;
    QString calle;
    QString frenteHacia;
    bool visible = true;
    bool isStreet = false;
    bool labelsHidden = false;
    QColor color;
    double strokeWidth = 0.0;
    int linetypeOverride = -1;
    double linetypeScaleOverride = 0.0;
    std::optional<bool> centralLabelOutside;
    QPointF centralLabelOffset;
    std::optional<double> centralCalloutGapFactor;
    std::optional<double> centralCalloutArrowFactor;
    std::optional<int> centralCalloutSegment;
    std::optional<int> centralCalloutStyle; // 0 frame, 1 leader
    std::optional<double> centralLabelRotationDeg;
    std::optional<double> centralLabelOwnerTextHeight;
    std::optional<double> centralLabelNameTextHeight;
    std::optional<double> centralLabelAreaPerimeterTextHeight;
    std::optional<double> centroidTextHeight;
    std::optional<bool> centralLabelShowOwner;
    std::optional<bool> centralLabelShowName;
    std::optional<bool> centralLabelShowArea;
    std::optional<bool> centralLabelShowPerimeter;
    std::optional<bool> showVertices;
    std::optional<double> vertexLabelTextHeight;
    std::optional<double> segmentDistanceTextHeight;
    std::optional<double> vertexLabelDistance;
    std::optional<double> vertexCircleRadius;
    std::optional<Corva::VertexCircleFill> vertexCircleFill;
    std::optional<double> segmentDistanceLabelDistance;
    std::optional<double> bearingTextHeight;
    std::optional<double> bearingLabelDistance;
    std::optional<double> angleTextHeight;
    std::optional<double> angleArcRadius;
    std::optional<double> angleArrowSize;
    std::optional<double> angleLeaderLength;
    std::optional<bool> showAngles;
    std::optional<bool> angleLeader;
    std::optional<bool> useDirectrices;
    std::optional<double> directricesThreshold;
    std::optional<double> directrixLength;
    bool solidFillEnabled = false;
    QJsonObject solidFillHatch;
    QColor solidFillColor;
    QList<Corva::Vertex> vertices;
    QList<QPointF> altPoints;
    double area = 0.0;
    double perimetro = 0.0;
    QPointF centro;
    int subdivisionRole = 0;
    int affectationRole = 0;
    QString subdivisionRoleName;
    QString affectationRoleName;
    QJsonObject reportData;
    QJsonObject linderosInfo;
    QMap<QString, QStringList> colindantesPorTramo;
};

// The sheet exporter's reading of one lot object (index: its position in the lots array).
// The model-space exporter reads no stable reference and takes a solid fill's "rgb" only as
// an array within 0..255 (modelSpace = true).
ExportLot parseLot(const QJsonObject& object, int index, bool modelSpace = false);

namespace Corva::LotCentralCallout {
// 1 (leader) for "linea", "leader", "mleader", "directriz" (trimmed, any case), else fallback.
int styleFromProps(const QJsonObject& lotObject, int fallback);
} // namespace Corva::LotCentralCallout
