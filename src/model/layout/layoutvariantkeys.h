#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Corva {

// Identities that let a layout design keep per-lot sheets (lot variants) across saves, page
// switches, reloads and changes of the project's lot order.
//
// Element id: the string under "element_id" of an element object, "el_" and a random UUID.
// Lot reference: "UUID:<uuid>", else "H:<handle>", else "OBJ:<index>" (see lotVariantKey).
// Lot variant: an object with the optional keys "base_element_ids" (the base-element cut: ids of
// the master elements that make up the lot's sheet), "element_overrides", "hidden_element_ids",
// "added_elements" and "page_settings".
//
// All functions are pure: they return new values and never fail; malformed input is absorbed.

// A new element id: "el_" followed by a lower-case version 4 UUID without braces.
QString newLayoutElementId();
// The trimmed "element_id" string of an element, or empty (missing, not a string, or blank).
QString layoutElementId(const QJsonObject& element);
// Gives the element a new id when it has none or when `force` is set; an existing id is kept
// exactly as stored otherwise. A null pointer is ignored.
void ensureLayoutElementId(QJsonObject* element, bool force);
// ensureLayoutElementId on every object entry; other entries stay in place, unchanged.
QJsonArray ensureLayoutElementIds(const QJsonArray& elements, bool force);
// The non-empty element ids of the object entries.
QSet<QString> layoutElementIdSet(const QJsonArray& elements);
// The trimmed, non-blank entries of the variant's "hidden_element_ids".
QSet<QString> layoutHiddenElementIdSet(const QJsonObject& variant);

// The reference of a lot: "UUID:" with the trimmed uuid when not blank, else "H:" with the
// trimmed handle when not blank, else "OBJ:" with the lot's index. No case folding.
QString lotVariantKey(const QString& handle, const QString& uuid, int index);

// Re-keys an object keyed by lot references. `oldKeys` and `newKeys` are parallel: position j
// says that oldKeys[j] now reads newKeys[j]. A value moves to every new key of its old key that
// the object does not hold yet (a current key wins over a legacy one); the old key is then
// dropped unless it is itself a current key. Keys that name no old key stay. Unchanged when the
// object is empty or the lists differ in length.
QJsonObject migratedLotVariantKeys(const QJsonObject& variants, const QStringList& oldKeys,
                                   const QStringList& newKeys);
// Re-maps a set of lot references: each trimmed reference becomes all its non-blank new keys,
// or stays when it names no old key; blank references are dropped. Unchanged when the lists
// differ in length.
QSet<QString> migratedLotVariantRefs(const QSet<QString>& refs, const QStringList& oldKeys,
                                     const QStringList& newKeys);

// Whether selecting the lot with reference `ref` opens its variant: always when the user
// switched it on, otherwise when a variant exists and was not switched off.
bool lotVariantShouldAutoOpen(const QString& ref, const QJsonObject& variants,
                              const QSet<QString>& disabledRefs, const QSet<QString>& enabledRefs);
bool lotVariantShouldAutoOpen(const QString& ref, const QJsonObject& variants,
                              const QSet<QString>& disabledRefs);

// Strings only, trimmed, blanks and repeats dropped, in order of first occurrence.
QJsonArray normalizeLotVariantBaseElementIds(const QJsonArray& ids);
// The normalised ids of the given (master) elements, in element order.
QJsonArray captureLotVariantBaseElementIds(const QJsonArray& baseElements);
// True when "base_element_ids" is present as an array (an empty one admits no master element).
bool lotVariantHasBaseElementCut(const QJsonObject& variant);
// The normalised "base_element_ids" as a set; empty when missing.
QSet<QString> lotVariantBaseElementIdSet(const QJsonObject& variant);
// The variant with a cut: an existing one normalised, else the ids of `baseElements`.
QJsonObject ensureLotVariantBaseElementCut(const QJsonObject& variant,
                                           const QJsonArray& baseElements);
// Gives every variant of the object, and every enabled reference without a variant, a cut over
// `baseElements`. A variant value that is not an object is left untouched.
QJsonObject ensureLotVariantBaseElementCuts(const QJsonObject& variants,
                                            const QSet<QString>& enabledRefs,
                                            const QJsonArray& baseElements);

} // namespace Corva
