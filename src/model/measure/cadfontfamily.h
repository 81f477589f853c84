#pragma once

#include <QString>

namespace Corva {

// The family a CAD text font name is drawn with. Metric-compatible faces stand in for the
// Windows families through fontconfig aliases, so the name itself is kept; a blank name draws
// with "Arial".
QString cadResolvedFontFamily(const QString& family, bool forExport);

} // namespace Corva
