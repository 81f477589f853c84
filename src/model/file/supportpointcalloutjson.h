#pragma once

#include "model/entities/supportpointcallout.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// The "support_point_callouts_data" section of the project file (older files:
// "puntos_apoyo_data").
namespace Corva {

QJsonObject supportPointCalloutToJson(const SupportPointCallout& callout);
QJsonArray supportPointCalloutListToJson(const QList<SupportPointCallout>& callouts);

// Reads one callout and brings every setting into its documented range.
SupportPointCallout supportPointCalloutFromJson(const QJsonObject& object);
// Appends the callouts of the document `root`; non-object elements are skipped.
void readSupportPointCallouts(const QJsonObject& root, QList<SupportPointCallout>& callouts);

} // namespace Corva
