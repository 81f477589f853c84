#pragma once

#include "core/vec3.h"
#include "geo/localcalibrationtypes.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace Corva {

// One point known both in UTM (easting, northing, GNSS height) and in the local grid (X, Y, Z).
struct LocalCalibrationPointPair
{
    QString id;
    Vec3 utm;
    Vec3 local;
    bool has_height = false; // both heights known; may serve the vertical model
    LocalCalibrationPointRole role = LocalCalibrationPointRole::Control;
    // Vertical use; when unset it follows `role`.
    std::optional<LocalCalibrationPointRole> vertical_role;

    LocalCalibrationPointRole effectiveVerticalRole() const { return vertical_role.value_or(role); }

    QJsonObject toJson() const;
    static LocalCalibrationPointPair fromJson(const QJsonObject& json);
};

} // namespace Corva
