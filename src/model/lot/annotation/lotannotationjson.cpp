#include "model/lot/annotation/lotannotationjson.h"

#include "model/lot/lot.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QHash>
#include <QJsonArray>
#include <QPointF>
#include <QSet>
#include <QUuid>

#include <cmath>
#include <optional>

namespace Corva::LotAnnotationEditing {

namespace {

const QString kAnnotationsKey = QStringLiteral("qa_annotations_v1");
const QString kAnglesKey = QStringLiteral("qa_annotation_angles_v1");

bool keysExactly(const QJsonObject& o, std::initializer_list<const char*> required,
                 std::initializer_list<const char*> optional = {})
{
    for (const char* k : required) {
        if (!o.contains(QLatin1String(k)))
            return false;
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (const char* k : required)
            known = known || it.key() == QLatin1String(k);
        for (const char* k : optional)
            known = known || it.key() == QLatin1String(k);
        if (!known)
            return false;
    }
    return true;
}

bool isFiniteNumber(const QJsonValue& v)
{
    return v.isDouble() && std::isfinite(v.toDouble());
}

bool isPoint(const QJsonValue& v)
{
    if (!v.isArray())
        return false;
    const QJsonArray a = v.toArray();
    return a.size() == 2 && isFiniteNumber(a.at(0)) && isFiniteNumber(a.at(1));
}

bool isSchemaOne(const QJsonValue& v)
{
    return v.isDouble() && v.toDouble() == 1.0;
}

// An identifier of an annotated element: non-empty, at most 128 code units, no control
// characters (U+0000 included).
bool isEditIdentifier(const QString& s)
{
    if (s.isEmpty() || s.size() > 128)
        return false;
    for (const QChar c : s) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// The key of a placement's target and scope; a second placement for the same key is refused.
QString placementKey(const QJsonObject& p)
{
    return QString::number(p.value(QLatin1String("kind")).toInt()) + QChar(0x1f) +
           p.value(QLatin1String("start")).toString() + QChar(0x1f) +
           p.value(QLatin1String("end")).toString() + QChar(0x1f) +
           p.value(QLatin1String("profile")).toString() + QChar(0x1f) +
           p.value(QLatin1String("viewport")).toString();
}

std::optional<QPointF> readPoint(const QJsonValue& v)
{
    if (!isPoint(v))
        return std::nullopt;
    const QJsonArray a = v.toArray();
    return QPointF(a.at(0).toDouble(), a.at(1).toDouble());
}

bool isScopeString(const QString& s)
{
    return s.isEmpty() || isEditIdentifier(s);
}

// The state a placement is checked against: its vertex ids in ring order.
struct StateVertices
{
    QStringList ids;
    QHash<QString, int> index;
};

bool targetContained(int kind, const QString& start, const QString& end, const StateVertices& sv)
{
    if (kind >= 2 && kind <= 7)
        return start == QStringLiteral("central:%1").arg(kind) && end.isEmpty();
    if (kind == 0 || kind == 8)
        return sv.index.contains(start) && end.isEmpty();
    if (kind == 1) {
        if (!sv.index.contains(start) || !sv.index.contains(end) || start.compare(end) >= 0)
            return false;
        const int n = int(sv.ids.size());
        const int i = sv.index.value(start);
        const int j = sv.index.value(end);
        return (i + 1) % n == j || (j + 1) % n == i;
    }
    return false;
}

// Reads one placement object as the strict reader does and applies the validity rule and the
// containment test of the state.
bool placementAccepted(const QJsonValue& value, int highestKind, bool hiddenAccepted,
                       const StateVertices& sv)
{
    if (!value.isObject())
        return false;
    const QJsonObject p = value.toObject();
    if (!keysExactly(p, {"kind", "start", "end", "profile", "viewport", "mode"},
                     {"position", "rotation", "directrix", "hidden", "arc_radius", "leader"}))
        return false;
    for (const char* k : {"start", "end", "profile", "viewport"}) {
        if (!p.value(QLatin1String(k)).isString())
            return false;
    }
    const QJsonValue kindValue = p.value(QLatin1String("kind"));
    if (!kindValue.isDouble())
        return false;
    const double k = kindValue.toDouble();
    if (!(k >= 0.0 && k <= highestKind) || std::floor(k) != k)
        return false;
    const int kind = int(k);
    const QJsonValue mode = p.value(QLatin1String("mode"));
    if (!mode.isDouble() || (mode.toDouble() != 0.0 && mode.toDouble() != 1.0))
        return false;
    const bool hasHidden = p.contains(QLatin1String("hidden"));
    if (hasHidden && (!hiddenAccepted || !p.value(QLatin1String("hidden")).isBool()))
        return false;
    const bool hasPosition = p.contains(QLatin1String("position"));
    if (hasPosition && !isPoint(p.value(QLatin1String("position"))))
        return false;
    const bool hasRotation = p.contains(QLatin1String("rotation"));
    if (hasRotation && !isFiniteNumber(p.value(QLatin1String("rotation"))))
        return false;
    const bool hasArc = p.contains(QLatin1String("arc_radius"));
    if (hasArc && !p.value(QLatin1String("arc_radius")).isDouble())
        return false;
    const bool hasLeader = p.contains(QLatin1String("leader"));
    if (hasLeader && !p.value(QLatin1String("leader")).isBool())
        return false;
    const bool hasDirectrix = p.contains(QLatin1String("directrix"));
    if (hasDirectrix) {
        const QJsonValue d = p.value(QLatin1String("directrix"));
        if (!d.isObject())
            return false;
        const QJsonObject dir = d.toObject();
        if (!keysExactly(dir, {"anchor", "elbow", "text", "pinned"}))
            return false;
        if (!dir.value(QLatin1String("anchor")).isString() ||
            !dir.value(QLatin1String("pinned")).isBool())
            return false;
        const auto elbow = readPoint(dir.value(QLatin1String("elbow")));
        const auto text = readPoint(dir.value(QLatin1String("text")));
        if (!elbow || !text)
            return false;
        // Validity of a directrix: on a side or the callout leader, instead of a position,
        // anchored at a vertex label, with distinct elbow and text points.
        if ((kind != 1 && kind != 7) || hasPosition ||
            !isEditIdentifier(dir.value(QLatin1String("anchor")).toString()) || *elbow == *text)
            return false;
    }

    // Validity of the placement.
    const QString start = p.value(QLatin1String("start")).toString();
    const QString end = p.value(QLatin1String("end")).toString();
    const QString profile = p.value(QLatin1String("profile")).toString();
    const QString viewport = p.value(QLatin1String("viewport")).toString();
    if (!isScopeString(profile) || !isScopeString(viewport) ||
        (!viewport.isEmpty() && profile.isEmpty()))
        return false;
    if (!isEditIdentifier(start))
        return false;
    if (kind == 1) {
        if (!isEditIdentifier(end) || start.compare(end) >= 0)
            return false;
    } else if (!end.isEmpty()) {
        return false;
    }
    const bool hideable = kind == 0 || kind == 1 || kind == 8;
    if (hasHidden && !hideable)
        return false;
    if (hasArc && (kind != 8 || !(p.value(QLatin1String("arc_radius")).toDouble() > 0.0)))
        return false;
    if (hasLeader && kind != 8)
        return false;
    if (!hasPosition && !hasRotation && !hasHidden && !hasDirectrix && !hasArc && !hasLeader)
        return false;
    if (kind == 7 && !hasDirectrix)
        return false;
    return targetContained(kind, start, end, sv);
}

StateVertices stateVertices(const QStringList& ids)
{
    StateVertices sv;
    sv.ids = ids;
    for (int i = 0; i < int(ids.size()); ++i)
        sv.index.insert(ids.at(i), i);
    return sv;
}

bool isLowerHex64(const QString& s)
{
    if (s.size() != 64)
        return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f')))
            return false;
    }
    return true;
}

bool sameLotId(const QString& stored, const QString& lotId)
{
    if (stored == lotId)
        return true;
    const QUuid a = QUuid::fromString(stored);
    return !a.isNull() && a == QUuid::fromString(lotId);
}

bool stateReads(const QJsonObject& state, const QString& lotId, const QList<Vertex>& ring,
                QStringList* vertexIds)
{
    if (!keysExactly(state, {"schema", "lot", "geometry", "vertices", "placements"}))
        return false;
    const QJsonValue schema = state.value(QLatin1String("schema"));
    if (!schema.isDouble() || (schema.toDouble() != 1.0 && schema.toDouble() != 2.0))
        return false;
    const QJsonValue lot = state.value(QLatin1String("lot"));
    if (!lot.isString() || !isEditIdentifier(lot.toString()) || !sameLotId(lot.toString(), lotId))
        return false;
    const QJsonValue geometry = state.value(QLatin1String("geometry"));
    const QJsonValue vertices = state.value(QLatin1String("vertices"));
    const QJsonValue placements = state.value(QLatin1String("placements"));
    if (!geometry.isString() || !vertices.isArray() || !placements.isArray())
        return false;
    // A state made for another geometry does not fit the ring it is stored with.
    const QByteArray fingerprint = annotationGeometryFingerprint(ring);
    if (fingerprint.isEmpty() || !isLowerHex64(geometry.toString()) ||
        geometry.toString().toLatin1() != fingerprint)
        return false;
    const QJsonArray ids = vertices.toArray();
    const QJsonArray list = placements.toArray();
    if (ids.size() != ring.size() || list.size() > kMaxAnnotationPlacements)
        return false;
    QStringList idList;
    QSet<QString> seen;
    for (const QJsonValue& v : ids) {
        if (!v.isString() || !isEditIdentifier(v.toString()) || seen.contains(v.toString()))
            return false;
        seen.insert(v.toString());
        idList.append(v.toString());
    }
    const StateVertices sv = stateVertices(idList);
    const bool hiddenAccepted = schema.toDouble() == 2.0;
    QSet<QString> targets;
    for (const QJsonValue& v : list) {
        if (!placementAccepted(v, 7, hiddenAccepted, sv))
            return false;
        const QString key = placementKey(v.toObject());
        if (targets.contains(key))
            return false;
        targets.insert(key);
    }
    *vertexIds = idList;
    return true;
}

} // namespace

QByteArray annotationGeometryFingerprint(const QList<Vertex>& ring)
{
    if (ring.size() < 3 || ring.size() > 100000)
        return {};
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    // Adding +0.0 turns a negative zero into a positive one and leaves every other value.
    const auto plain = [](double v) { return v + 0.0; };
    for (const Vertex& v : ring) {
        if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y) || !std::isfinite(v.pos.z) ||
            !std::isfinite(v.bulge) || v.id.size() > 4096)
            return {};
        out << v.id << plain(v.pos.x) << plain(v.pos.y) << plain(v.pos.z) << plain(v.bulge);
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

EnvelopeCheck checkAnnotationEnvelope(const QJsonObject& envelope, const QString& lotId)
{
    EnvelopeCheck r;
    if (envelope.isEmpty()) {
        r.ok = true;
        return r;
    }
    if (!keysExactly(envelope, {"schema", "state", "geometry"}))
        return r;
    if (!isSchemaOne(envelope.value(QLatin1String("schema"))) ||
        !envelope.value(QLatin1String("state")).isObject() ||
        !envelope.value(QLatin1String("geometry")).isArray())
        return r;
    const QJsonArray ring = envelope.value(QLatin1String("geometry")).toArray();
    if (ring.size() > kMaxAnnotationGeometryVertices)
        return r;
    QSet<QUuid> keys;
    QList<Vertex> vertices;
    vertices.reserve(ring.size());
    for (const QJsonValue& v : ring) {
        if (!v.isObject())
            return r;
        const QJsonObject vo = v.toObject();
        if (!keysExactly(vo, {"id", "key", "x", "y", "z", "bulge"}))
            return r;
        if (!vo.value(QLatin1String("id")).isString() || !vo.value(QLatin1String("key")).isString())
            return r;
        for (const char* k : {"x", "y", "z", "bulge"}) {
            if (!isFiniteNumber(vo.value(QLatin1String(k))))
                return r;
        }
        const QUuid key = QUuid::fromString(vo.value(QLatin1String("key")).toString());
        if (key.isNull() || keys.contains(key))
            return r;
        keys.insert(key);
        Vertex vertex;
        vertex.id = vo.value(QLatin1String("id")).toString();
        vertex.qa_vertex_id = key;
        vertex.pos =
            Vec3{vo.value(QLatin1String("x")).toDouble(), vo.value(QLatin1String("y")).toDouble(),
                 vo.value(QLatin1String("z")).toDouble()};
        vertex.bulge = vo.value(QLatin1String("bulge")).toDouble();
        vertices.append(vertex);
    }
    if (!stateReads(envelope.value(QLatin1String("state")).toObject(), lotId, vertices,
                    &r.vertexIds))
        return r;
    r.ok = true;
    r.hasDocument = true;
    return r;
}

bool checkExtendedEnvelope(const QJsonValue& value, const QStringList& vertexIds)
{
    if (!value.isObject())
        return false;
    const QJsonObject o = value.toObject();
    if (!keysExactly(o, {"schema", "placements"}) ||
        !isSchemaOne(o.value(QLatin1String("schema"))) ||
        !o.value(QLatin1String("placements")).isArray())
        return false;
    const QJsonArray list = o.value(QLatin1String("placements")).toArray();
    if (list.size() > kMaxAnnotationPlacements)
        return false;
    const StateVertices sv = stateVertices(vertexIds);
    QSet<QString> targets;
    for (const QJsonValue& v : list) {
        if (!placementAccepted(v, 8, true, sv) ||
            v.toObject().value(QLatin1String("kind")).toInt() != 8)
            return false;
        const QString key = placementKey(v.toObject());
        if (targets.contains(key))
            return false;
        targets.insert(key);
    }
    return true;
}

namespace {

// The reader's decode of both keys for a lot whose identifier is lotId; hasDocument tells
// whether a document came out of it.
EnvelopeCheck decodeBoth(const QJsonObject& record, const QString& lotId)
{
    EnvelopeCheck r;
    if (!record.contains(kAnnotationsKey)) {
        r.ok = !record.contains(kAnglesKey);
        return r;
    }
    r = checkAnnotationEnvelope(record.value(kAnnotationsKey).toObject(), lotId);
    if (!r.ok)
        return r;
    if (record.contains(kAnglesKey))
        r.ok = r.hasDocument && checkExtendedEnvelope(record.value(kAnglesKey), r.vertexIds);
    return r;
}

} // namespace

bool annotationDataDecodes(const QJsonObject& lotRecord)
{
    const QJsonValue uuid = lotRecord.value(QLatin1String("uuid"));
    const QString lotId = uuid.isString() ? uuid.toString() : QString();
    return decodeBoth(lotRecord, lotId).ok;
}

bool validateLotJson(const QJsonObject& lotRecord)
{
    if (!lotRecord.contains(kAnnotationsKey))
        return !lotRecord.contains(kAnglesKey);
    if (!lotRecord.value(kAnnotationsKey).isObject())
        return false;
    const QJsonArray vertices = lotRecord.value(QLatin1String("vertices")).toArray();
    QSet<QUuid> seen;
    for (const QJsonValue& v : vertices) {
        const QJsonValue id = v.toObject().value(QLatin1String("qa_vertex_id"));
        if (!id.isString())
            return false;
        const QUuid q = QUuid::fromString(id.toString());
        if (q.isNull() || seen.contains(q))
            return false;
        seen.insert(q);
        // The record read into a fresh lot: every vertex needs at least east and north.
        if (v.toObject().value(QLatin1String("pos")).toArray().size() < 2)
            return false;
    }
    // A fresh lot takes the record's uuid when it is a non-empty string; otherwise it has a
    // new random one, which no stored state can name.
    const QJsonValue uuid = lotRecord.value(QLatin1String("uuid"));
    const QString lotId =
        uuid.isString() && !uuid.toString().isEmpty() ? uuid.toString() : QString();
    if (lotId.isEmpty())
        return false;
    const EnvelopeCheck r = decodeBoth(lotRecord, lotId);
    return r.ok && r.hasDocument;
}

void writeLotJson(QJsonObject& lotRecord, const Lot& lot)
{
    if (!lot.annotation_document)
        return;
    const QJsonObject& doc = lot.annotation_document->json();
    const QJsonObject envelope = doc.value(kAnnotationsKey).toObject();
    if (envelope.isEmpty())
        return;
    lotRecord.insert(kAnnotationsKey, envelope);
    const QJsonObject angles = doc.value(kAnglesKey).toObject();
    if (!angles.isEmpty() && !angles.value(QLatin1String("placements")).toArray().isEmpty())
        lotRecord.insert(kAnglesKey, angles);
}

bool decodeLotJson(Lot& lot, const QJsonObject& lotRecord)
{
    if (!lotRecord.contains(kAnnotationsKey))
        return !lotRecord.contains(kAnglesKey);
    const QJsonObject envelope = lotRecord.value(kAnnotationsKey).toObject();
    const EnvelopeCheck r = checkAnnotationEnvelope(envelope, lot.uuid);
    if (!r.ok)
        return false;
    if (r.hasDocument) {
        lot.annotation_document =
            std::make_shared<const LotAnnotationDocument>(QJsonObject{{kAnnotationsKey, envelope}});
    }
    if (!lotRecord.contains(kAnglesKey))
        return true;
    if (!lot.annotation_document)
        return false;
    // The angles are checked against the vertex ids of the document now on the lot.
    const QJsonObject state = lot.annotation_document->json()
                                  .value(kAnnotationsKey)
                                  .toObject()
                                  .value(QLatin1String("state"))
                                  .toObject();
    QStringList ids;
    for (const QJsonValue& v : state.value(QLatin1String("vertices")).toArray())
        ids.append(v.toString());
    if (!checkExtendedEnvelope(lotRecord.value(kAnglesKey), ids))
        return false;
    QJsonObject doc = lot.annotation_document->json();
    doc.insert(kAnglesKey, lotRecord.value(kAnglesKey).toObject());
    lot.annotation_document = std::make_shared<const LotAnnotationDocument>(doc);
    return true;
}

} // namespace Corva::LotAnnotationEditing
