#pragma once

#include <QStringList>

namespace Corva {

// The CAD text property keys that a text style carries (the format bar's underline, overline,
// strike-out, tracking, oblique angle, line spacing style, background mask and frame), in the
// order in which styles write them.
const QStringList& cadTextStyleKeys();

} // namespace Corva
