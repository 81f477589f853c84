#pragma once

#include "core/vec3.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

#include <limits>

namespace Corva {

// One lot (or remainder) that the engine cut from a block.
struct LotizacionLotPreview
{
    QString id;
    QString name;
    QString blockId;
    QString blockName;
    QString uso;
    QString servicioEquipamiento;
    QList<Vec3> ring; // normalised
    // Bulge of edge i of `ring`; either empty (all straight) or exactly as long as `ring`.
    QList<double> bulges;
    double area = 0.0;
    double perimeter = 0.0;
    QString qualityWarning;
    int mergeGroup = -1;
    QString aporteId;
    // A second area figure of the engine; checks and counts use the larger of the two.
    double areaNominal = 0.0;
    double labelAngleDeg = std::numeric_limits<double>::quiet_NaN(); // NaN: automatic

    QPointF centroid() const;
    void translate(double dx, double dy);

    QJsonObject toJson() const;
    static LotizacionLotPreview fromJson(const QJsonObject& object);
};

} // namespace Corva
