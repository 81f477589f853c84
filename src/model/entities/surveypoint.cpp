#include "model/entities/surveypoint.h"

#include "core/fastrandomuuid.h"
#include "model/entities/surveypointuuid.h"

namespace Corva {

namespace {

// Every point built (a file of many thousands while it loads, most then taking their stored
// uuid) draws one, so it comes from the cheap per-thread generator; it is no secret.
QString newPointUuid()
{
    return fastRandomUuid().toString(QUuid::WithoutBraces).toLower();
}

} // namespace

SurveyPoint::SurveyPoint() : uuid(newPointUuid()) {}

void SurveyPoint::regenerateUuid()
{
    uuid = newPointUuid();
}

QString SurveyPoint::stableRef() const
{
    const QString canonical = canonicalSurveyPointUuid(uuid);
    if (canonical.isEmpty())
        return QString();
    return QStringLiteral("UUID:%1").arg(canonical);
}

} // namespace Corva
