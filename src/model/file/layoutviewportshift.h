#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace Corva {

// A copy of a layout design value in which every viewport-centre carrier is moved by
// (dx, dy). Carriers are objects whose "type" is VIEWPORT or VIEWPORT_COMBINADO (trimmed,
// any case), objects with "view_center_x"/"view_center_y", and objects with
// "center_x"/"center_y" whose centre is user-set ("has_custom_center" true or
// "auto_center" false). Children are handled before their parent; arrays keep their order.
// Recursion is bounded by the nesting depth of the parsed document (Qt's parser refuses
// documents nested deeper than 1024 levels).
QJsonValue layoutValueWithShiftedViewportWorldCenters(const QJsonValue& value, double dx,
                                                      double dy);

// Adds `offset` to the number under `key` when it is a finite JSON number; a missing key,
// another type or a non-finite number leave the object unchanged.
void shiftFiniteJsonNumber(QJsonObject* object, const QString& key, double offset);

} // namespace Corva
