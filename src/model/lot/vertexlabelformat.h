#pragma once

#include <QString>

namespace Corva {

// A vertex label for display: the number in the label ("P12" -> 12, "12" -> 12; empty -> index
// + 1) behind the trimmed prefix, or the alphabetic label with alpha naming (1..26 -> A..Z,
// then the letter and the cycle: 27 -> A1); a label without a number comes back trimmed.
QString formatProjectVertexLabel(const QString& label, int index, const QString& prefix,
                                 bool alphaNaming);

} // namespace Corva
