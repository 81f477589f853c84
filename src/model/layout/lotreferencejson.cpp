#include "model/layout/lotreferencejson.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace Corva {

namespace {

// Member names of lot-keyed objects are positions written in decimal ("3", also "03").
bool readLotKey(const QString& name, int* position)
{
    bool ok = false;
    const int value = name.toInt(&ok, 10);
    if (ok && position) {
        *position = value;
    }
    return ok;
}

// Positions a map may produce are stored as JSON integers.
QJsonValue positionValue(int position)
{
    return QJsonValue(position);
}

int applyMap(const LotIndexMap& map, int position)
{
    return position < 0 ? position : map(position);
}

} // namespace

bool isLayoutLotIndexKey(const QString& key)
{
    return key == QLatin1String("lot_index") || key == QLatin1String("lote_index") ||
           key == QLatin1String("matrix_lot_index") || key == QLatin1String("active_lot_index") ||
           key == QLatin1String("current_lot_context") ||
           key == QLatin1String("export_active_lot_index");
}

bool isLayoutLotIndexArrayKey(const QString& key)
{
    return key == QLatin1String("excluded_lots") || key == QLatin1String("excluded_lotes") ||
           key == QLatin1String("lotes_sin_etiquetas") ||
           key == QLatin1String("lots_without_labels") ||
           key == QLatin1String("flatten_lot_indices") ||
           key == QLatin1String("selected_lot_indices");
}

bool isLayoutLotKeyedObjectKey(const QString& key)
{
    return key == QLatin1String("drivers") || key == QLatin1String("applied_scales") ||
           key == QLatin1String("lote_lock_states") || key == QLatin1String("custom_lot_names") ||
           key == QLatin1String("dxf_viewport_keys_by_lot");
}

int jsonLotPosition(const QJsonValue& value)
{
    if (!value.isDouble()) {
        return -1;
    }
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) ||
        d < static_cast<double>(std::numeric_limits<int>::min()) ||
        d > static_cast<double>(std::numeric_limits<int>::max())) {
        return -1;
    }
    return static_cast<int>(d);
}

QJsonObject remapLayoutLotReferenceObject(const QJsonObject& object, const LotIndexMap& map,
                                          const QString& parentKey)
{
    QJsonObject result;
    const bool lotKeyed = isLayoutLotKeyedObjectKey(parentKey);
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString name = it.key();
        const QJsonValue value = it.value();
        QString outName = name;
        int position = 0;
        if (lotKeyed && readLotKey(name, &position)) {
            const int mapped = applyMap(map, position);
            if (mapped < 0) {
                continue;
            }
            outName = QString::number(mapped);
        }
        if (isLayoutLotIndexKey(name) && value.isDouble()) {
            result.insert(outName, positionValue(applyMap(map, jsonLotPosition(value))));
        } else {
            result.insert(outName, remapLayoutLotReferences(value, name, map));
        }
    }
    return result;
}

QJsonValue remapLayoutLotReferences(const QJsonValue& value, const QString& key,
                                    const LotIndexMap& map)
{
    if (value.isObject()) {
        return remapLayoutLotReferenceObject(value.toObject(), map, key);
    }
    if (value.isArray()) {
        const QJsonArray items = value.toArray();
        QJsonArray out;
        const bool indexArray = isLayoutLotIndexArrayKey(key);
        for (const QJsonValue& item : items) {
            if (indexArray && item.isDouble()) {
                const int mapped = applyMap(map, jsonLotPosition(item));
                if (mapped >= 0) {
                    out.append(positionValue(mapped));
                }
            } else {
                out.append(remapLayoutLotReferences(item, key, map));
            }
        }
        return out;
    }
    return value;
}

bool layoutLotReferencesWouldChange(const QJsonValue& value, const QString& key,
                                    const LotIndexMap& map)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const bool lotKeyed = isLayoutLotKeyedObjectKey(key);
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QString name = it.key();
            const QJsonValue member = it.value();
            int position = 0;
            if (lotKeyed && readLotKey(name, &position)) {
                const int mapped = applyMap(map, position);
                if (mapped < 0 || QString::number(mapped) != name) {
                    return true;
                }
            }
            if (isLayoutLotIndexKey(name) && member.isDouble()) {
                const int mapped = applyMap(map, jsonLotPosition(member));
                if (static_cast<double>(mapped) != member.toDouble()) {
                    return true;
                }
            } else if (layoutLotReferencesWouldChange(member, name, map)) {
                return true;
            }
        }
        return false;
    }
    if (value.isArray()) {
        const QJsonArray items = value.toArray();
        const bool indexArray = isLayoutLotIndexArrayKey(key);
        for (const QJsonValue& item : items) {
            if (indexArray && item.isDouble()) {
                const int mapped = applyMap(map, jsonLotPosition(item));
                if (mapped < 0 || static_cast<double>(mapped) != item.toDouble()) {
                    return true;
                }
            } else if (layoutLotReferencesWouldChange(item, key, map)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

QString remapPositionalLotRef(const QString& ref, const LotIndexMap& map)
{
    const QString trimmed = ref.trimmed();
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    if (trimmed.isEmpty() || colon <= 0) {
        return ref;
    }
    const QString prefix = trimmed.left(colon).trimmed().toUpper();
    if (prefix != QLatin1String("OBJ") && prefix != QLatin1String("IDX") &&
        prefix != QLatin1String("INDEX")) {
        return ref;
    }
    bool ok = false;
    const int position = trimmed.mid(colon + 1).trimmed().toInt(&ok, 10);
    if (!ok) {
        return ref;
    }
    const int mapped = applyMap(map, position);
    if (mapped < 0) {
        return QString();
    }
    return QStringLiteral("%1:%2").arg(prefix).arg(mapped);
}

QString stableJsonArrayItemIdentity(const QJsonObject& item)
{
    const QString elementId = item.value(QLatin1String("element_id")).toString().trimmed();
    if (!elementId.isEmpty()) {
        return QStringLiteral("element_id:") + elementId;
    }
    const QString pageId = item.value(QLatin1String("page_id")).toString().trimmed();
    if (!pageId.isEmpty()) {
        return QStringLiteral("page_id:") + pageId;
    }
    return QString();
}

QJsonObject restoredOnlyLotReferenceObject(const QJsonObject& object, const QSet<int>& restoredSet)
{
    QJsonObject result;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        int position = 0;
        if (readLotKey(it.key(), &position) && restoredSet.contains(position)) {
            result.insert(it.key(), it.value());
        }
    }
    return result;
}

QJsonArray mergeRestoredLotReferenceArray(const QJsonArray& current, const QJsonArray& restored,
                                          const QString& key, const QSet<int>& restoredSet)
{
    QJsonArray result = current;
    if (isLayoutLotIndexArrayKey(key)) {
        QSet<int> present;
        for (const QJsonValue& item : current) {
            if (item.isDouble()) {
                present.insert(jsonLotPosition(item));
            }
        }
        for (const QJsonValue& item : restored) {
            if (!item.isDouble()) {
                continue;
            }
            const int position = jsonLotPosition(item);
            if (restoredSet.contains(position) && !present.contains(position)) {
                result.append(positionValue(position));
                present.insert(position);
            }
        }
        return result;
    }

    for (qsizetype i = 0; i < current.size(); ++i) {
        const QJsonValue live = current.at(i);
        QJsonValue partner;
        bool paired = false;
        if (live.isObject()) {
            const QString identity = stableJsonArrayItemIdentity(live.toObject());
            if (!identity.isEmpty()) {
                int matches = 0;
                for (const QJsonValue& candidate : restored) {
                    if (candidate.isObject() &&
                        stableJsonArrayItemIdentity(candidate.toObject()) == identity) {
                        ++matches;
                        partner = candidate;
                    }
                }
                paired = matches == 1;
            } else if (i < restored.size() && restored.at(i).isObject() &&
                       stableJsonArrayItemIdentity(restored.at(i).toObject()).isEmpty()) {
                partner = restored.at(i);
                paired = true;
            }
        } else if (live.isArray()) {
            if (i < restored.size() && restored.at(i).isArray()) {
                partner = restored.at(i);
                paired = true;
            }
        }
        if (paired) {
            result[i] = mergeRestoredLotReferences(live, partner, key, restoredSet);
        }
    }
    return result;
}

QJsonValue mergeRestoredLotReferences(const QJsonValue& current, const QJsonValue& restored,
                                      const QString& key, const QSet<int>& restoredSet)
{
    const auto sameContainerKind = [](const QJsonValue& a, const QJsonValue& b) {
        return (a.isObject() && b.isObject()) || (a.isArray() && b.isArray());
    };

    if (current.isObject() && restored.isObject()) {
        const QJsonObject live = current.toObject();
        const QJsonObject older = restored.toObject();
        QJsonObject result = live;
        if (isLayoutLotKeyedObjectKey(key)) {
            for (auto it = live.constBegin(); it != live.constEnd(); ++it) {
                const auto olderIt = older.constFind(it.key());
                if (olderIt != older.constEnd() && sameContainerKind(it.value(), olderIt.value())) {
                    result.insert(it.key(), mergeRestoredLotReferences(it.value(), olderIt.value(),
                                                                       it.key(), restoredSet));
                }
            }
            const QJsonObject restoredOnly = restoredOnlyLotReferenceObject(older, restoredSet);
            for (auto it = restoredOnly.constBegin(); it != restoredOnly.constEnd(); ++it) {
                if (!result.contains(it.key())) {
                    result.insert(it.key(), it.value());
                }
            }
            return result;
        }

        for (auto it = live.constBegin(); it != live.constEnd(); ++it) {
            const auto olderIt = older.constFind(it.key());
            if (olderIt == older.constEnd()) {
                continue;
            }
            if (isLayoutLotIndexKey(it.key())) {
                // A live reference to an existing lot always wins over the older one.
                const int livePosition = jsonLotPosition(it.value());
                if (livePosition < 0 && olderIt.value().isDouble() &&
                    restoredSet.contains(jsonLotPosition(olderIt.value()))) {
                    result.insert(it.key(), olderIt.value());
                }
                continue;
            }
            if (sameContainerKind(it.value(), olderIt.value())) {
                result.insert(it.key(), mergeRestoredLotReferences(it.value(), olderIt.value(),
                                                                   it.key(), restoredSet));
            }
        }
        for (auto it = older.constBegin(); it != older.constEnd(); ++it) {
            if (live.contains(it.key())) {
                continue;
            }
            const QString& name = it.key();
            const QJsonValue& value = it.value();
            if (isLayoutLotIndexKey(name)) {
                if (value.isDouble() && restoredSet.contains(jsonLotPosition(value))) {
                    result.insert(name, value);
                }
            } else if (isLayoutLotIndexArrayKey(name)) {
                if (value.isArray()) {
                    const QJsonArray merged = mergeRestoredLotReferenceArray(
                        QJsonArray(), value.toArray(), name, restoredSet);
                    if (!merged.isEmpty()) {
                        result.insert(name, merged);
                    }
                }
            } else if (isLayoutLotKeyedObjectKey(name)) {
                if (value.isObject()) {
                    const QJsonObject members =
                        restoredOnlyLotReferenceObject(value.toObject(), restoredSet);
                    if (!members.isEmpty()) {
                        result.insert(name, members);
                    }
                }
            }
        }
        return result;
    }
    if (current.isArray() && restored.isArray()) {
        return mergeRestoredLotReferenceArray(current.toArray(), restored.toArray(), key,
                                              restoredSet);
    }
    return current;
}

QJsonValue remapLayoutLotIndexReferences(const QJsonValue& value, const QList<int>& oldToNew)
{
    const LotIndexMap map = [&oldToNew](int position) {
        if (position < 0) {
            return position;
        }
        return position < oldToNew.size() ? oldToNew.at(position) : -1;
    };
    if (!layoutLotReferencesWouldChange(value, QString(), map)) {
        return value;
    }
    return remapLayoutLotReferences(value, QString(), map);
}

QList<int> lotIndexRemapForUuidOrders(const QList<QString>& oldUuids,
                                      const QList<QString>& newUuids)
{
    const auto normalized = [](const QString& uuid) { return uuid.trimmed().toCaseFolded(); };
    QHash<QString, int> oldCount;
    for (const QString& uuid : oldUuids) {
        const QString key = normalized(uuid);
        if (!key.isEmpty()) {
            ++oldCount[key];
        }
    }
    QHash<QString, int> newCount;
    QHash<QString, int> newIndex;
    for (qsizetype i = 0; i < newUuids.size(); ++i) {
        const QString key = normalized(newUuids.at(i));
        if (!key.isEmpty()) {
            ++newCount[key];
            newIndex.insert(key, static_cast<int>(i));
        }
    }
    QList<int> result(oldUuids.size(), -1);
    for (qsizetype i = 0; i < oldUuids.size(); ++i) {
        const QString key = normalized(oldUuids.at(i));
        if (!key.isEmpty() && oldCount.value(key) == 1 && newCount.value(key) == 1) {
            result[i] = newIndex.value(key);
        }
    }
    return result;
}

QJsonValue mergeRestoredOnlyLotIndexReferences(const QJsonValue& current,
                                               const QJsonValue& restored,
                                               const QList<int>& restoredOnlyIndices)
{
    QSet<int> restoredSet;
    for (int position : restoredOnlyIndices) {
        if (position >= 0) {
            restoredSet.insert(position);
        }
    }
    if (restoredSet.isEmpty()) {
        return current;
    }
    return mergeRestoredLotReferences(current, restored, QString(), restoredSet);
}

void appendLotReferenceMigrationPair(const QString& oldRef, const QString& canonicalRef,
                                     QList<QString>& oldRefs, QList<QString>& canonicalRefs)
{
    const QString from = oldRef.trimmed();
    const QString to = canonicalRef.trimmed();
    if (from.isEmpty() || to.isEmpty()) {
        return;
    }
    oldRefs.append(from);
    canonicalRefs.append(to);
}

void pruneLotVariantReferenceList(QJsonObject& design, const QString& key,
                                  const QSet<QString>& validRefs)
{
    if (!design.contains(key)) {
        return;
    }
    const QJsonArray items = design.value(key).toArray();
    QJsonArray kept;
    for (const QJsonValue& item : items) {
        const QString ref = item.toString().trimmed();
        if (!ref.isEmpty() && validRefs.contains(ref)) {
            kept.append(ref);
        }
    }
    if (kept.isEmpty()) {
        design.remove(key);
    } else {
        design.insert(key, kept);
    }
}

} // namespace Corva
