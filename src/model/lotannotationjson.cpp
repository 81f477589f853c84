#include "model/lotannotationjson.h"

#include "model/lot.h"

#include <QJsonArray>
#include <QSet>
#include <QUuid>

#include <cmath>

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

bool placementReads(const QJsonValue& value, int highestKind, bool hiddenAccepted)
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
    const QJsonValue kind = p.value(QLatin1String("kind"));
    if (!kind.isDouble())
        return false;
    const double k = kind.toDouble();
    if (!(k >= 0.0 && k <= highestKind) || std::floor(k) != k)
        return false;
    const QJsonValue mode = p.value(QLatin1String("mode"));
    if (!mode.isDouble() || (mode.toDouble() != 0.0 && mode.toDouble() != 1.0))
        return false;
    if (p.contains(QLatin1String("hidden")) &&
        (!hiddenAccepted || !p.value(QLatin1String("hidden")).isBool()))
        return false;
    if (p.contains(QLatin1String("position")) && !isPoint(p.value(QLatin1String("position"))))
        return false;
    if (p.contains(QLatin1String("rotation")) && !p.value(QLatin1String("rotation")).isDouble())
        return false;
    if (p.contains(QLatin1String("directrix"))) {
        const QJsonValue d = p.value(QLatin1String("directrix"));
        if (!d.isObject())
            return false;
        const QJsonObject dir = d.toObject();
        if (!keysExactly(dir, {"anchor", "elbow", "text", "pinned"}))
            return false;
        if (!dir.value(QLatin1String("anchor")).isString() ||
            !dir.value(QLatin1String("pinned")).isBool() ||
            !isPoint(dir.value(QLatin1String("elbow"))) ||
            !isPoint(dir.value(QLatin1String("text"))))
            return false;
    }
    if (p.contains(QLatin1String("arc_radius")) && !p.value(QLatin1String("arc_radius")).isDouble())
        return false;
    if (p.contains(QLatin1String("leader")) && !p.value(QLatin1String("leader")).isBool())
        return false;
    return true;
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

bool stateReads(const QJsonObject& state, const QString& lotId, qsizetype ringSize)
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
    if (ringSize == 0 || !isLowerHex64(geometry.toString()))
        return false;
    const QJsonArray ids = vertices.toArray();
    const QJsonArray list = placements.toArray();
    if (ids.size() != ringSize || list.size() > kMaxAnnotationPlacements)
        return false;
    QSet<QString> seen;
    for (const QJsonValue& v : ids) {
        if (!v.isString() || !isEditIdentifier(v.toString()) || seen.contains(v.toString()))
            return false;
        seen.insert(v.toString());
    }
    const bool hiddenAccepted = schema.toDouble() == 2.0;
    QSet<QString> targets;
    for (const QJsonValue& v : list) {
        if (!placementReads(v, 7, hiddenAccepted))
            return false;
        const QString key = placementKey(v.toObject());
        if (targets.contains(key))
            return false;
        targets.insert(key);
    }
    return true;
}

} // namespace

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
    }
    if (!stateReads(envelope.value(QLatin1String("state")).toObject(), lotId, ring.size()))
        return r;
    r.ok = true;
    r.hasDocument = true;
    return r;
}

bool checkExtendedEnvelope(const QJsonValue& value)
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
    QSet<QString> targets;
    for (const QJsonValue& v : list) {
        if (!placementReads(v, 8, true) || v.toObject().value(QLatin1String("kind")).toInt() != 8)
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
        r.ok = r.hasDocument && checkExtendedEnvelope(record.value(kAnglesKey));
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
    if (!lot.annotation_document || !checkExtendedEnvelope(lotRecord.value(kAnglesKey)))
        return false;
    QJsonObject doc = lot.annotation_document->json();
    doc.insert(kAnglesKey, lotRecord.value(kAnglesKey).toObject());
    lot.annotation_document = std::make_shared<const LotAnnotationDocument>(doc);
    return true;
}

} // namespace Corva::LotAnnotationEditing
