#pragma once

#include "core/vertex.h"

#include <QList>

namespace Corva::InjectedMeasure {

namespace detail {
// Two vertices (x + r, y) and (x - r, y), each with bulge 1: the circle as two exact arcs.
QList<Vertex> circleRing(double x, double y, double r);
} // namespace detail

// Area and circumference of a circle measured like a ring by the current measure provider
// (planar or geodesic); pi r^2 and 2 pi r when it has no function or answers nothing usable.
double circleArea(double x, double y, double r);
double circleLength(double x, double y, double r);

} // namespace Corva::InjectedMeasure
