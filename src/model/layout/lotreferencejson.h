#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace Corva {

// Lot references held inside layout designs and the project's UI state.
//
// Designs refer to lots by their position in the project's lot list: a number under an index
// key, the numbers of an array under an index array key, and the member names (positions in
// decimal) of an object under a lot-keyed object key. Keys are recognised by name only, exactly
// and case-sensitively, wherever they stand in the tree. Text references ("OBJ:3") are
// rewritten only where the project keeps them (layout entries' target lot, parent-lot data,
// report data), never inside designs.
//
// An index map takes an old position to the new one; a negative result means that the lot is
// gone. Every map passes a negative input through unchanged.
using LotIndexMap = std::function<int(int)>;

// True for "lot_index", "lote_index", "matrix_lot_index", "active_lot_index",
// "current_lot_context" and "export_active_lot_index".
bool isLayoutLotIndexKey(const QString& key);
// True for "excluded_lots", "excluded_lotes", "lotes_sin_etiquetas", "lots_without_labels",
// "flatten_lot_indices" and "selected_lot_indices".
bool isLayoutLotIndexArrayKey(const QString& key);
// True for "drivers", "applied_scales", "lote_lock_states", "custom_lot_names" and
// "dxf_viewport_keys_by_lot".
bool isLayoutLotKeyedObjectKey(const QString& key);

// A JSON number as a lot position: a whole number within the int range, otherwise -1.
int jsonLotPosition(const QJsonValue& value);

// Rewrites every positional reference of `object` through `map`; `parentKey` is the name of the
// member that holds the object (empty at the top of a design). Always builds a new object.
QJsonObject remapLayoutLotReferenceObject(const QJsonObject& object, const LotIndexMap& map,
                                          const QString& parentKey);

// Recursive walker: objects through remapLayoutLotReferenceObject, arrays under an index array
// key item by item (numbers mapped, gone lots dropped), other arrays item by item under the
// same key; every other value (strings included) comes back unchanged.
QJsonValue remapLayoutLotReferences(const QJsonValue& value, const QString& key,
                                    const LotIndexMap& map);

// Dry run of remapLayoutLotReferences: true at the first place the rewrite would differ.
bool layoutLotReferencesWouldChange(const QJsonValue& value, const QString& key,
                                    const LotIndexMap& map);

// Rewrites an "OBJ:", "IDX:" or "INDEX:" text reference (prefix compared trimmed, any case).
// Empty when the lot is gone; any other text is returned exactly as passed.
QString remapPositionalLotRef(const QString& ref, const LotIndexMap& map);

// Identity of an object inside an array: "element_id:<id>", else "page_id:<id>", else empty.
// Members that are not strings read as empty text.
QString stableJsonArrayItemIdentity(const QJsonObject& item);

// The members of a lot-keyed object whose names are positions in `restoredSet`.
QJsonObject restoredOnlyLotReferenceObject(const QJsonObject& object, const QSet<int>& restoredSet);

// Brings back, from an older (restored) array, references to lots in `restoredSet`; live items
// are never removed or reordered and restored items without a live counterpart never added.
QJsonArray mergeRestoredLotReferenceArray(const QJsonArray& current, const QJsonArray& restored,
                                          const QString& key, const QSet<int>& restoredSet);

// Recursive merge of a live value with the restored one under `key` (see the array merge).
QJsonValue mergeRestoredLotReferences(const QJsonValue& current, const QJsonValue& restored,
                                      const QString& key, const QSet<int>& restoredSet);

// Rewrites `value` by an old-to-new table (positions beyond the table are gone). When nothing
// would change, `value` itself is returned, without a copy.
QJsonValue remapLayoutLotIndexReferences(const QJsonValue& value, const QList<int>& oldToNew);

// Old-to-new table between two uuid orders (uuids compared trimmed and case-folded): a lot whose
// uuid is empty, repeated in either list or absent from the new list maps to -1.
QList<int> lotIndexRemapForUuidOrders(const QList<QString>& oldUuids,
                                      const QList<QString>& newUuids);

// Merges back the references of the restored value to the lots at `restoredOnlyIndices`
// (positions in the live numbering; negative entries ignored).
QJsonValue mergeRestoredOnlyLotIndexReferences(const QJsonValue& current,
                                               const QJsonValue& restored,
                                               const QList<int>& restoredOnlyIndices);

// Collects one migration pair of lot references: both trimmed; appended only when neither is
// empty, so the two lists keep the same length.
void appendLotReferenceMigrationPair(const QString& oldRef, const QString& canonicalRef,
                                     QList<QString>& oldRefs, QList<QString>& canonicalRefs);

// Keeps, in member `key` of `design`, the items (read as text, trimmed) that are in
// `validRefs`, in order and with repeats; removes the member when nothing remains. A design
// without the member is left alone.
void pruneLotVariantReferenceList(QJsonObject& design, const QString& key,
                                  const QSet<QString>& validRefs);

} // namespace Corva
