#pragma once

#include "model/entities/surveypoint.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>

// The "puntos_topograficos" section of the project file: one object per survey point.
namespace Corva {

QJsonObject surveyPointToJson(const SurveyPoint& point);
QJsonArray surveyPointListToJson(const QList<SurveyPoint>& points);

// Reads one point; `usedUuids` holds the identities of the points read before it in this
// load and receives the one given to this point (a missing, invalid or repeated identity
// gets a new random one).
SurveyPoint surveyPointFromJson(const QJsonObject& object, QSet<QString>& usedUuids);
// Appends the points of `section` (anything but an array gives none); a non-object element
// yields a point of defaults.
void readSurveyPointList(const QJsonValue& section, QList<SurveyPoint>& points);

} // namespace Corva
