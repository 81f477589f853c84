#include "model/surveypoint.h"

#include "model/surveypointuuid.h"

#include <QUuid>

namespace Corva {

namespace {

QString newPointUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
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
