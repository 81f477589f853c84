#include "model/measure/cadfontfamily.h"

namespace Corva {

QString cadResolvedFontFamily(const QString& family, bool /*forExport*/)
{
    const QString trimmed = family.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Arial") : trimmed;
}

} // namespace Corva
