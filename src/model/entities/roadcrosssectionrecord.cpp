#include "model/entities/roadcrosssectionrecord.h"

namespace Corva {

QString normalizedRoadCrossSectionProfileType(const QString& text)
{
    const QString l = text.trimmed().toLower();
    if (l == u"advanced" || l == u"avanzada" || l == u"avanzado")
        return QStringLiteral("advanced");
    return QStringLiteral("simple_basic");
}

} // namespace Corva
