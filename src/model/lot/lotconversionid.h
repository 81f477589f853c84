#pragma once

#include <QSet>
#include <QString>

namespace Corva {

// The taken-id test of base geometries made from lots: the candidate, trimmed and case-folded,
// is in `taken` (which holds trimmed, case-folded ids).
bool uniqueBaseGeometryIdForLotConversion(const QString& candidate, const QSet<QString>& taken);

} // namespace Corva
