#pragma once

#include "core/vec3.h"
#include "geo/localcalibrationresidual.h"
#include "geo/localcalibrationtypes.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace Corva {

// The outcome of one LocalSiteCalibration::solve: a horizontal similarity UTM → local
// (X = X0 + a·dE − b·dN, Y = Y0 + b·dE + a·dN), an optional vertical correction, statistics,
// residuals and Spanish advisories.
struct LocalSiteCalibrationResult
{
    bool ok = false;
    QString error;
    QString warnings; // one advisory per line
    int horizontalControlCount = 0;
    int horizontalCheckCount = 0;
    int verticalControlCount = 0;
    int verticalCheckCount = 0;
    QPointF utmOrigin;   // E, N
    QPointF localOrigin; // X, Y
    double a = 1.0;      // scale·cos(rotation)
    double b = 0.0;      // scale·sin(rotation)
    double scale = 1.0;
    double inverseScale = 1.0;
    double rotationDegrees = 0.0;
    double azimuthDifferenceDegrees = 0.0; // in (−180, 180]
    bool scaleFixed = false;
    bool rotationFixed = false;
    bool singleControlDefaults = false;
    LocalCalibrationVerticalModel requestedVerticalModel = LocalCalibrationVerticalModel::None;
    LocalCalibrationVerticalModel verticalModel = LocalCalibrationVerticalModel::None;
    bool verticalApplied = false;
    QPointF verticalOrigin;      // E, N
    double verticalOffset = 0.0; // local minus UTM height at verticalOrigin
    double verticalSlopeE = 0.0;
    double verticalSlopeN = 0.0;
    double rmsHorizontalControl = 0.0;
    double maxHorizontalControl = 0.0;
    double rmsHorizontalCheck = 0.0;
    double maxHorizontalCheck = 0.0;
    double rmsVerticalControl = 0.0;
    double maxVerticalControl = 0.0;
    double rmsVerticalCheck = 0.0;
    double maxVerticalCheck = 0.0;
    QList<LocalCalibrationResidual> residuals;

    // Height correction (local minus UTM) at a UTM position.
    double heightCorrectionAt(double e, double n) const;
    // A result that is not ok converts every point to (0, 0, 0). The height receives the
    // vertical correction only when `withHeight` is set and a correction was applied.
    Vec3 toLocal(const Vec3& utm, bool withHeight) const;
    Vec3 toUtm(const Vec3& local, bool withHeight) const;
};

} // namespace Corva
