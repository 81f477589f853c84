#pragma once

#include "geo/coordsystemparams.h"
#include "geo/geodeticmeasure.h"
#include "geo/measuremode.h"

#include <QJsonObject>
#include <QString>

namespace Corva {

// How to measure: the requested mode, the grid projection and ellipsoid for geodesic
// measurement, and whether that is possible at all. It measures geodesically exactly when
// `mode` is Geodesic and `usable` is true; in every other case in the plane.
struct MeasureContext
{
    MeasureMode mode = MeasureMode::Planar;
    GeodeticMeasure::Projection projection;
    QString ellipsoid_name;
    bool usable = false;
    QString unusable_reason;
    GeodeticMeasure::EdgeModel edge_model = GeodeticMeasure::EdgeModel::ShapePreserving;

    bool measuresGeodesically() const { return mode == MeasureMode::Geodesic && usable; }

    // Never fails: an impossible geodesic setup gives usable false with a Spanish reason.
    static MeasureContext forCoordSystem(const CoordSystemParams& params, MeasureMode mode);

    // Two contexts are the same measurement when their JSON objects are equal.
    QJsonObject toJson() const;
    static MeasureContext fromJson(const QJsonObject& json);
};

} // namespace Corva
