#pragma once

#include <QColor>
#include <QPixmap>

namespace Corva::MenuIconDetail {

// A transparent pixmap of round(size x ratio) device pixels per side, with that device
// pixel ratio, on which the named procedural icon is stroked (pen of the colour,
// width size x 1.8 / 24, round caps and joins, no fill). Known names: "pregunta",
// "informacion", "advertencia", "peligro" and "props"; any other name gives the empty
// transparent pixmap.
QPixmap menuIconPixmap(const char* name, const QColor& colour, int size, double ratio);

} // namespace Corva::MenuIconDetail
