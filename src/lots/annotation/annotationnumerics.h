#pragma once

#include <QPointF>

#include <cmath>

// Small numeric helpers the annotation layout files share.
namespace Corva::AnnotationLayoutDetail {

inline constexpr double kPi = 3.14159265358979323846;

inline bool finite(double v)
{
    return std::isfinite(v);
}

inline bool finitePoint(const QPointF& p)
{
    return finite(p.x()) && finite(p.y());
}

} // namespace Corva::AnnotationLayoutDetail
