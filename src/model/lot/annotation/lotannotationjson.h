#pragma once

#include "core/vertex.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace Corva {
class Lot;
}

namespace Corva::LotAnnotationEditing {

// Checks of the manual annotation data that a lot record carries under "qa_annotations_v1"
// (the edit state with the ring it was made on) and "qa_annotation_angles_v1" (vertex-angle
// placements). They answer "would the strict reader accept this data whole?" without building
// the annotation document: envelopes, key sets, types, counts, identifiers, the geometry
// fingerprint of the stored ring, the validity of every placement and whether its target
// exists in the state are checked as that reader checks them.

// The most entries a stored ring or placement list may hold; larger arrays are refused before
// any entry is read.
inline constexpr int kMaxAnnotationGeometryVertices = 1000000;
inline constexpr int kMaxAnnotationPlacements = 100000;

// The fingerprint of a ring that a stored state must name: SHA-256 over the vertices' labels
// and x, y, z, bulge in Qt 6.0 data-stream form (little-endian, negative zero written as
// zero), as 64 lower-case hexadecimal characters. Empty for fewer than 3 or more than 100,000
// vertices, a non-finite number or a label longer than 4,096 code units.
QByteArray annotationGeometryFingerprint(const QList<Vertex>& ring);

// The "qa_annotations_v1" envelope: exactly "schema" (1), "state" (object) and "geometry"
// (array of exactly-six-key vertex objects with unique non-null "key" UUIDs and finite
// coordinates). lotId is the identifier the state must name. An empty object is accepted and
// carries no document (hasDocument false).
struct EnvelopeCheck
{
    bool ok = false;
    bool hasDocument = false;
    QStringList vertexIds; // the state's vertex ids, when a document was accepted
};
EnvelopeCheck checkAnnotationEnvelope(const QJsonObject& envelope, const QString& lotId);

// The "qa_annotation_angles_v1" envelope: exactly "schema" (1) and "placements" (array of
// valid kind-8 placement objects on vertices of the document, one per vertex and scope).
bool checkExtendedEnvelope(const QJsonValue& value, const QStringList& vertexIds);

// True when the annotation data of a lot record would be accepted whole by the reader:
// no annotation keys at all, or "qa_annotations_v1" an object, every vertex carrying a
// unique non-null "qa_vertex_id", and the data decoding into a document against the
// record's own ring.
bool validateLotJson(const QJsonObject& lotRecord);

// True when the record's annotation keys decode (the reader's rule, without the vertex
// identifier check of validateLotJson): absent keys decode trivially; angles without the
// document never do.
bool annotationDataDecodes(const QJsonObject& lotRecord);

// Adds the lot's manual annotation data to its record: "qa_annotations_v1" when the lot has
// a document whose encoding is not empty, then "qa_annotation_angles_v1" when that is not
// empty either. Other keys are left alone.
void writeLotJson(QJsonObject& lotRecord, const Lot& lot);

// Attaches the record's manual annotation data to the lot (whose ring must already be set).
// True when neither key is present or both decode; false when the data is refused, in which
// case the lot keeps automatic placement (a document accepted from "qa_annotations_v1" stays
// when only the angles are refused).
bool decodeLotJson(Lot& lot, const QJsonObject& lotRecord);

} // namespace Corva::LotAnnotationEditing
