#pragma once

// Colours of lot annotation elements per canvas theme, in the form exports and sheet viewports
// take from the canvas: {"colors": {key: -1}, "rgb_colors": {key: [r, g, b]}}; -1 means that no
// ACI colour is fixed and the RGB colour applies.

#include <QJsonObject>

namespace Corva {

QJsonObject canvasDxfColorConfigForTheme(bool darkTheme);

} // namespace Corva
