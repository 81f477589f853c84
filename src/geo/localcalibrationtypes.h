#pragma once

#include <QString>

namespace Corva {

// How a common point of a local site calibration takes part in one component of the fit.
enum class LocalCalibrationPointRole : int {
    Control = 0,  // takes part in the fit
    Check = 1,    // only compared against the fitted transformation
    Excluded = 2, // ignored
};

// The vertical correction of a local site calibration.
enum class LocalCalibrationVerticalModel : int {
    None = 0,
    Automatic = 1,     // inclined plane with three or more vertical controls, else offset
    Offset = 2,        // constant height offset
    InclinedPlane = 3, // offset plus a slope in E and in N
};

// "control", "check" or "excluded"; unknown values give "control".
QString localCalibrationPointRoleId(LocalCalibrationPointRole role);
// Spanish and English ids, trimmed and compared in lower case; anything else gives `fallback`.
LocalCalibrationPointRole localCalibrationPointRoleFromId(const QString& text,
                                                          LocalCalibrationPointRole fallback);
// "none", "automatic", "offset", "inclined_plane"; unknown values give "offset".
QString localCalibrationVerticalModelId(LocalCalibrationVerticalModel model);
LocalCalibrationVerticalModel
localCalibrationVerticalModelFromId(const QString& text, LocalCalibrationVerticalModel fallback);

} // namespace Corva
