#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace Corva {

// The built-in hatch pattern table: a plain fill and eight ANSI line patterns, defined in
// drawing units at scale 1. Names are trimmed and upper-cased before any lookup.
namespace DxfHatchPatterns {

// "SOLID", then "ANSI31" to "ANSI38".
QStringList names();
bool supported(const QString& name);
// The pattern's line families as hatch line objects; empty for "SOLID" and unknown names.
QJsonArray lines(const QString& name);
// Perpendicular distance between the lines of the first family; 1 without lines.
double repeatSpacing(const QString& name);

} // namespace DxfHatchPatterns

// Placement of a pattern on a hatch as seen in its y-down target frame (paper, or the model
// world viewed through a vertical flip).
namespace DxfHatch {

// Visual angle in [0, 360) of the first family in the target frame; 45 without lines.
double paperAngle(const QJsonObject& hatch);
// Distance between adjacent lines of the first family in the target frame; 1 without lines.
double paperSpacing(const QJsonObject& hatch);
// The hatch with the named pattern at the given visual angle and spacing; unchanged when the
// name is unknown, the angle not finite, the spacing not a finite positive number or the
// transform singular.
QJsonObject paperPattern(QJsonObject hatch, const QString& name, double angle, double spacing);

} // namespace DxfHatch
} // namespace Corva
