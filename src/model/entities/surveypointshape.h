#pragma once

#include <QString>
#include <QStringList>

namespace Corva {

// The 20 survey-point symbol shape ids, in menu order.
QStringList surveyPointShapeIds();

// The id trimmed and lower-cased when it is a known shape, otherwise "x".
QString normalizeSurveyPointShapeId(const QString& shapeId);

} // namespace Corva
