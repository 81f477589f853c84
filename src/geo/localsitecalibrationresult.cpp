#include "geo/localsitecalibrationresult.h"

#include <cmath>

namespace Corva {

double LocalSiteCalibrationResult::heightCorrectionAt(double e, double n) const
{
    return verticalOffset + verticalSlopeE * (e - verticalOrigin.x()) +
           verticalSlopeN * (n - verticalOrigin.y());
}

Vec3 LocalSiteCalibrationResult::toLocal(const Vec3& utm, bool withHeight) const
{
    if (!ok)
        return Vec3{};
    const double dE = utm.x - utmOrigin.x();
    const double dN = utm.y - utmOrigin.y();
    Vec3 out;
    out.x = localOrigin.x() + a * dE - b * dN;
    out.y = localOrigin.y() + b * dE + a * dN;
    out.z = (withHeight && verticalApplied) ? utm.z + heightCorrectionAt(utm.x, utm.y) : utm.z;
    return out;
}

Vec3 LocalSiteCalibrationResult::toUtm(const Vec3& local, bool withHeight) const
{
    if (!ok)
        return Vec3{};
    const double q = a * a + b * b;
    if (!std::isfinite(q) || q <= 1e-18)
        return Vec3{};
    const double dX = local.x - localOrigin.x();
    const double dY = local.y - localOrigin.y();
    Vec3 out;
    out.x = utmOrigin.x() + (a * dX + b * dY) / q;
    out.y = utmOrigin.y() + (a * dY - b * dX) / q;
    out.z = (withHeight && verticalApplied) ? local.z - heightCorrectionAt(out.x, out.y) : local.z;
    return out;
}

} // namespace Corva
