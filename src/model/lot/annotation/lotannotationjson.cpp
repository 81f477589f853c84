#include "model/lot/annotation/lotannotationjson.h"

#include "model/file/jsonfieldreaders.h"
#include "model/lot/annotation/lotannotationeditjson.h"
#include "model/lot/annotation/lotannotationediting.h"
#include "model/lot/lot.h"

#include <QJsonArray>
#include <QSet>
#include <QUuid>

#include <cmath>

namespace Corva::LotAnnotationEditing {

namespace {

using namespace Qt::StringLiterals;

const QString kAnnotationsKey = u"qa_annotations_v1"_s;
const QString kAnglesKey = u"qa_annotation_angles_v1"_s;

bool isSchemaOne(const QJsonValue& v)
{
    return v.isDouble() && v.toDouble() == 1.0;
}

bool finiteNumber(const QJsonValue& v)
{
    return v.isDouble() && std::isfinite(v.toDouble());
}

DocumentPtr documentToWrite(const Lot& lot)
{
    if (!lot.annotation_document)
        return nullptr;
    DocumentPtr doc = current(lot);
    return doc ? doc : lot.annotation_document;
}

// Rebuilds the annotated lot of an exported lot record into `lot`.
bool exportLotChecked(const QJsonObject& o, Lot& lot)
{
    lot = Lot();
    if (!o.contains(kAnnotationsKey))
        return !o.contains(kAnglesKey);
    const QJsonValue uuid = o.value("uuid"_L1);
    if (uuid.isString() && !uuid.toString().isEmpty())
        lot.uuid = uuid.toString();
    QList<Vertex> ring;
    const QJsonArray vertices = o.value("vertices"_L1).toArray();
    ring.reserve(vertices.size());
    for (const QJsonValue& entry : vertices) {
        const QJsonObject vo = entry.toObject();
        const QJsonValue pos = vo.value("pos"_L1);
        const QJsonArray p = pos.toArray();
        if (!pos.isArray() || p.size() < 2) {
            lot = Lot();
            return false;
        }
        Vertex v;
        v.pos = Vec3{p.at(0).toDouble(), p.at(1).toDouble(), p.size() > 2 ? p.at(2).toDouble() : 0.0};
        v.id = FileRead::valueToText(vo.value("id"_L1));
        v.bulge = vo.value("bulge"_L1).toDouble(0.0);
        v.qa_vertex_id = QUuid::fromString(vo.value("qa_vertex_id"_L1).toString());
        ring.append(v);
    }
    lot.vertices = ring;
    return decodeLotJson(lot, o) && lot.annotation_document != nullptr;
}

} // namespace

QJsonObject encode(const Lot& lot)
{
    const DocumentPtr doc = documentToWrite(lot);
    if (!doc)
        return {};
    QJsonArray geometry;
    for (const Vertex& v : doc->vertices) {
        geometry.append(QJsonObject{{"id"_L1, v.id},
                                    {"key"_L1, v.qa_vertex_id.toString(QUuid::WithoutBraces)},
                                    {"x"_L1, v.pos.x},
                                    {"y"_L1, v.pos.y},
                                    {"z"_L1, v.pos.z},
                                    {"bulge"_L1, v.bulge}});
    }
    return QJsonObject{{"schema"_L1, 1}, {"state"_L1, doc->state.toJson()}, {"geometry"_L1, geometry}};
}

bool decode(Lot& lot, const QJsonObject& o)
{
    if (o.isEmpty())
        return true;
    if (o.size() != 3 || !editKeysExactly(o, {"schema", "state", "geometry"}) ||
        !isSchemaOne(o.value("schema"_L1)) || !o.value("state"_L1).isObject() ||
        !o.value("geometry"_L1).isArray())
        return false;
    const QJsonArray geometry = o.value("geometry"_L1).toArray();
    if (geometry.size() > kMaxAnnotationGeometryVertices)
        return false;
    QList<Vertex> vertices;
    vertices.reserve(geometry.size());
    QSet<QUuid> keys;
    for (const QJsonValue& entry : geometry) {
        if (!entry.isObject())
            return false;
        const QJsonObject vo = entry.toObject();
        if (vo.size() != 6 || !editKeysExactly(vo, {"id", "key", "x", "y", "z", "bulge"}) ||
            !vo.value("id"_L1).isString() || !vo.value("key"_L1).isString())
            return false;
        for (const char* k : {"x", "y", "z", "bulge"}) {
            if (!finiteNumber(vo.value(QLatin1String(k))))
                return false;
        }
        const QUuid key = QUuid::fromString(vo.value("key"_L1).toString());
        if (key.isNull() || keys.contains(key))
            return false;
        keys.insert(key);
        Vertex v;
        v.id = vo.value("id"_L1).toString();
        v.qa_vertex_id = key;
        v.pos = Vec3{vo.value("x"_L1).toDouble(), vo.value("y"_L1).toDouble(),
                     vo.value("z"_L1).toDouble()};
        v.bulge = vo.value("bulge"_L1).toDouble();
        vertices.append(v);
    }
    auto state = LotAnnotationEditState::fromJson(o.value("state"_L1).toObject(), lot.uuid, vertices);
    if (!state)
        return false;
    lot.annotation_document = std::make_shared<const LotAnnotationDocument>(
        LotAnnotationDocument{std::move(*state), vertices});
    return true;
}

QJsonObject encodeExtended(const Lot& lot)
{
    const DocumentPtr doc = documentToWrite(lot);
    if (!doc)
        return {};
    const QJsonArray placements = doc->state.extendedPlacementsJson();
    if (placements.isEmpty())
        return {};
    return QJsonObject{{"schema"_L1, 1}, {"placements"_L1, placements}};
}

bool decodeExtended(Lot& lot, const QJsonValue& value)
{
    if (!value.isObject() || !lot.annotation_document)
        return false;
    const QJsonObject o = value.toObject();
    if (o.size() != 2 || !editKeysExactly(o, {"schema", "placements"}) ||
        !isSchemaOne(o.value("schema"_L1)) || !o.value("placements"_L1).isArray())
        return false;
    LotAnnotationEditState state = lot.annotation_document->state;
    if (!state.importExtendedPlacements(o.value("placements"_L1).toArray()))
        return false;
    lot.annotation_document = std::make_shared<const LotAnnotationDocument>(
        LotAnnotationDocument{std::move(state), lot.annotation_document->vertices});
    return true;
}

void writeLotJson(QJsonObject& lotRecord, const Lot& lot)
{
    const QJsonObject annotations = encode(lot);
    if (annotations.isEmpty())
        return;
    lotRecord.insert(kAnnotationsKey, annotations);
    const QJsonObject angles = encodeExtended(lot);
    if (!angles.isEmpty())
        lotRecord.insert(kAnglesKey, angles);
}

bool decodeLotJson(Lot& lot, const QJsonObject& lotRecord)
{
    if (!lotRecord.contains(kAnnotationsKey))
        return !lotRecord.contains(kAnglesKey);
    if (!decode(lot, lotRecord.value(kAnnotationsKey).toObject()))
        return false;
    if (lotRecord.contains(kAnglesKey))
        return decodeExtended(lot, lotRecord.value(kAnglesKey));
    return true;
}

Lot exportLot(const QJsonObject& lotRecord)
{
    Lot lot;
    exportLotChecked(lotRecord, lot);
    return lot;
}

bool validateLotJson(const QJsonObject& lotRecord)
{
    if (!lotRecord.contains(kAnnotationsKey))
        return !lotRecord.contains(kAnglesKey);
    if (!lotRecord.value(kAnnotationsKey).isObject())
        return false;
    QSet<QUuid> seen;
    for (const QJsonValue& v : lotRecord.value("vertices"_L1).toArray()) {
        const QJsonValue id = v.toObject().value("qa_vertex_id"_L1);
        if (!id.isString())
            return false;
        const QUuid q = QUuid::fromString(id.toString());
        if (q.isNull() || seen.contains(q))
            return false;
        seen.insert(q);
    }
    Lot scratch;
    return exportLotChecked(lotRecord, scratch);
}

} // namespace Corva::LotAnnotationEditing
