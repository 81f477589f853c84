#pragma once

#include <QString>

namespace Corva {

// The canonical text of a survey point's uuid: trimmed, a leading "UUID:" (any case) removed,
// parsed as a UUID and written in lower case without braces; empty when it is not a UUID.
QString canonicalSurveyPointUuid(const QString& text);

} // namespace Corva
