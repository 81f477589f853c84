#pragma once

#include "core/vec3.h"
#include "geo/localcalibrationtypes.h"

#include <QString>

namespace Corva {

// One row of a calibration's residual table: observed minus calculated local coordinates.
struct LocalCalibrationResidual
{
    QString id;
    LocalCalibrationPointRole role = LocalCalibrationPointRole::Control;
    LocalCalibrationPointRole verticalRole = LocalCalibrationPointRole::Control;
    Vec3 utm;
    Vec3 local;
    Vec3 calculatedLocal;
    bool horizontalUsed = false;
    double dx = 0.0;
    double dy = 0.0;
    double horizontalError = 0.0;
    bool verticalUsed = false;
    double dz = 0.0;
};

} // namespace Corva
