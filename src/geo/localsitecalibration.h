#pragma once

#include "geo/localcalibrationpointpair.h"
#include "geo/localcalibrationtypes.h"
#include "geo/localsitecalibrationresult.h"

#include <QChar>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// A project's local site calibration: the common points that tie total-station coordinates to
// UTM, and the settings of the fit. Field names are the JSON keys.
struct LocalSiteCalibration
{
    QString name = QStringLiteral("Calibración local");
    int utm_zone = 18;
    QChar hemisphere = QLatin1Char('S');
    QString datum_label = QStringLiteral("WGS 84");
    bool fix_horizontal_scale = false;
    double fixed_horizontal_scale = 1.0; // UTM → local, when held
    bool fix_horizontal_rotation = false;
    double fixed_horizontal_rotation_degrees = 0.0; // counter-clockwise UTM → local, when held
    LocalCalibrationVerticalModel vertical_model = LocalCalibrationVerticalModel::None;
    bool use_project_height = false;
    double project_height_m = 0.0;
    double horizontal_residual_tolerance_m = 0.1; // 0 disables the alarm
    double vertical_residual_tolerance_m = 0.1;
    QList<LocalCalibrationPointPair> pairs;

    QJsonObject toJson() const;
    // Never fails: missing or malformed values take their defaults.
    static LocalSiteCalibration fromJson(const QJsonObject& json);

    // The similarity by least squares over the horizontal controls (or held scale/rotation),
    // the vertical model, residuals and advisories. Failures come back in `error`.
    LocalSiteCalibrationResult solve() const;
};

// Minimum-norm solution of the symmetric system [[sxx, sxy], [sxy, syy]]·(x, y) = (rx, ry): the
// exact solution at full rank, the least-squares one along the dominant eigenvector at rank one
// (then `rankDeficient` is set). False when the system is empty or the result not finite.
bool solveSymmetric2x2MinimumNorm(double sxx, double sxy, double syy, double rx, double ry,
                                  double& x, double& y, bool& rankDeficient);

} // namespace Corva
