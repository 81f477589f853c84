#pragma once

#include <QJsonObject>
#include <QJsonValue>

namespace Corva {
class Lot;
}

namespace Corva::LotAnnotationEditing {

// A lot's manual annotation adjustments inside its JSON object: "qa_annotations_v1" holds the
// edit state with the ring it refers to, "qa_annotation_angles_v1" the vertex-angle
// placements. Readers are all-or-nothing: they accept only what attaches safely and otherwise
// leave the lot on automatic placement.

// The most entries a stored ring may hold; a larger array is refused before any entry is read.
inline constexpr int kMaxAnnotationGeometryVertices = 1000000;

// "qa_annotations_v1" of the lot; empty when it holds no committed adjustments.
QJsonObject encode(const Lot& lot);
// An empty object is accepted and changes nothing.
bool decode(Lot& lot, const QJsonObject& object);
// "qa_annotation_angles_v1"; empty when there are no vertex-angle placements.
QJsonObject encodeExtended(const Lot& lot);
bool decodeExtended(Lot& lot, const QJsonValue& value);

// Adds the two keys to a lot record when there is something to store; other keys stay.
void writeLotJson(QJsonObject& lotRecord, const Lot& lot);
// Attaches the record's adjustments to the lot, whose uuid and ring must already be set.
// False when they are refused (a document accepted from the first key stays when only the
// angles are refused).
bool decodeLotJson(Lot& lot, const QJsonObject& lotRecord);
// A lot rebuilt from an exported lot record (uuid, ring with QA ids, adjustments).
Lot exportLot(const QJsonObject& lotRecord);
// True when the record's adjustments would be accepted whole against its own ring.
bool validateLotJson(const QJsonObject& lotRecord);

} // namespace Corva::LotAnnotationEditing
