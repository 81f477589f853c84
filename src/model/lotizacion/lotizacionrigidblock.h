#pragma once

#include "core/vec3.h"
#include "model/lotizacion/lotizacionlotpreview.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// A block frozen as rigid: its outline and lots as they were when frozen, from then on only
// turned as a whole about a pivot (degrees, counter-clockwise from east towards north).
struct LotizacionRigidBlock
{
    QString name;
    QList<Vec3> baseRing; // normalised
    QList<LotizacionLotPreview> baseLots;
    Vec3 pivot; // elevation 0
    // A non-finite angle is never applied: the rotated geometry is then the base geometry.
    double angleDeg = 0.0;

    QList<Vec3> rotatedRing() const;
    // The base lots turned; each finite label angle turns with them and is brought into
    // (−90, 90]; NaN label angles stay automatic.
    QList<LotizacionLotPreview> rotatedLots() const;
    void translate(double dx, double dy);

    QJsonObject toJson() const;
    static LotizacionRigidBlock fromJson(const QJsonObject& object);
};

// A label angle in degrees brought into (−90, 90] (a text reads the same turned by 180°).
// A non-finite angle gives NaN (automatic): no loop ever runs on it.
double lotizacionNormalizedLabelAngle(double degrees);

} // namespace Corva
