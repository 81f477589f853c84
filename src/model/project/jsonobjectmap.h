#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

namespace Corva {

// QJsonObject keeps its members sorted in one array, so inserting or removing key by key is
// linear per call and quadratic over a large object. Code that edits many members of one
// object works on an ordered map and builds the object once at the end (appends in key order).
inline QMap<QString, QJsonValue> jsonObjectToMap(const QJsonObject& object)
{
    QMap<QString, QJsonValue> map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

inline QJsonObject jsonObjectFromMap(const QMap<QString, QJsonValue>& map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace Corva
