#include "model/lot/annotation/lotannotationediting.h"
#include "model/lot/annotation/lotannotationjson.h"
#include "model/lot/lot.h"

#include <QJsonArray>
#include <QTest>

#include <memory>
#include <thread>

using namespace Corva;
namespace Edit = Corva::LotAnnotationEditing;

namespace {

Vertex vx(double x, double y, const QString& label, double bulge = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, 1.0};
    v.id = label;
    v.bulge = bulge;
    return v;
}

Lot squareLot()
{
    Lot lot;
    lot.vertices = {vx(0, 0, "P1", 0.2), vx(10, 0, "P2"), vx(10, 10, "P3"), vx(0, 10, "P4")};
    return lot;
}

// A lot with a committed document that moves vertex label 1 to (3, 4) and hides side 2.
Lot adjustedLot()
{
    Lot lot = squareLot();
    auto state = Edit::current(lot)->state;
    AnnotationManualPlacement p;
    p.target = *state.target(0, 1);
    p.mode = 1;
    p.position = QPointF(3, 4);
    p.rotation = 20.0;
    if (!state.setPlacement(p) || !state.setHidden(*state.target(1, 2), {}, true))
        qFatal("fixture");
    Edit::apply(lot, state);
    return lot;
}

QList<Vertex> shifted(QList<Vertex> ring, double dx, double dy)
{
    for (Vertex& v : ring) {
        v.pos.x += dx;
        v.pos.y += dy;
    }
    return ring;
}

} // namespace

class TestLotAnnotationEditing : public QObject
{
    Q_OBJECT

private slots:
    void blankDocumentForUnadjustedLot();
    void workerThreadNeverWritesTheLot();
    void applyIgnoresForeignState();
    void adjustedQueries();
    void insertedVertexIsRemappedByQaId();
    void repeatedQaIdGivesNoDocument();
    void cacheServesOnlyItsOwnCopy();
    void transformTranslationCarriesPlacements();
    void transformMirrorNegatesBulges();
    void transformRefuses_data();
    void transformRefuses();
    void previewOwnership();
    void committedOnlyHidesPreview();
    void jsonRoundTrip();
    void jsonWritesNothingWithoutAdjustments();
    void jsonRefuses_data();
    void jsonRefuses();
    void exportLotRebuildsDocument();
    void nullVertexLabelSurvivesSaveAndReopen();
};

void TestLotAnnotationEditing::blankDocumentForUnadjustedLot()
{
    const Lot lot = squareLot();
    const auto doc = Edit::current(lot);
    QVERIFY(doc);
    QVERIFY(doc->state.placements().isEmpty());
    QVERIFY(!lot.annotation_document);
    QCOMPARE(lot.annotation_document_cache, doc);
    // The fast path gives the same document again.
    QCOMPARE(Edit::current(lot), doc);
    Lot degenerate;
    degenerate.vertices = squareLot().vertices.mid(0, 2);
    QVERIFY(!Edit::current(degenerate));
}

void TestLotAnnotationEditing::workerThreadNeverWritesTheLot()
{
    const Lot lot = squareLot();
    Edit::DocumentPtr fromWorker;
    std::thread worker([&] { fromWorker = Edit::current(lot); });
    worker.join();
    QVERIFY(fromWorker);
    // Only the GUI thread installs results into a lot.
    QVERIFY(!lot.annotation_document_cache);
    QVERIFY(Edit::current(lot));
    QVERIFY(lot.annotation_document_cache);
}

void TestLotAnnotationEditing::applyIgnoresForeignState()
{
    Lot lot = squareLot();
    Lot other = squareLot();
    Edit::apply(lot, Edit::current(other)->state);
    QVERIFY(!lot.annotation_document);
    auto state = Edit::current(lot)->state;
    lot.vertices[2].pos.x = 11;
    Edit::apply(lot, state);
    QVERIFY(!lot.annotation_document);
}

void TestLotAnnotationEditing::adjustedQueries()
{
    const Lot lot = adjustedLot();
    QCOMPARE(Edit::adjustedPosition(lot, 0, 1, {}, QPointF(9, 9)), QPointF(3, 4));
    QCOMPARE(Edit::adjustedPosition(lot, 0, 0, {}, QPointF(9, 9)), QPointF(9, 9));
    QCOMPARE(*Edit::adjustedAngle(lot, 0, 1, {}), 20.0);
    QVERIFY(Edit::isHidden(lot, 1, 2, {"perfil", "vp"}));
    QVERIFY(!Edit::isHidden(lot, 1, 1, {}));
    QVERIFY(!Edit::placement(lot, 0, 7, {}));
    QVERIFY(!Edit::adjustedArcRadius(lot, 1, {}));
    // An offset (mode 0) adds to the automatic position.
    Lot offsetLot = squareLot();
    auto state = Edit::current(offsetLot)->state;
    AnnotationManualPlacement p;
    p.target = *state.target(0, 2);
    p.position = QPointF(2, 1);
    QVERIFY(state.setPlacement(p));
    Edit::apply(offsetLot, state);
    QCOMPARE(Edit::adjustedPosition(offsetLot, 0, 2, {}, QPointF(5, 5)), QPointF(7, 6));
}

void TestLotAnnotationEditing::insertedVertexIsRemappedByQaId()
{
    Lot lot = adjustedLot();
    const auto before = Edit::current(lot);
    QList<Vertex> ring = lot.vertices;
    ring.insert(2, vx(10, 5, "P5"));
    lot.setVertices(ring);
    const auto doc = Edit::current(lot);
    QVERIFY(doc);
    QVERIFY(doc != before);
    QVERIFY(doc->state.matches(lot.uuid, lot.vertices));
    QCOMPARE(doc->state.vertexIds().at(2), ring.at(2).qa_vertex_id.toString(QUuid::WithoutBraces));
    QCOMPARE(Edit::adjustedPosition(lot, 0, 1, {}, QPointF()), QPointF(3, 4));
    // The hidden side P3-P4 follows its vertices to index 3; the split side has no adjustment.
    QVERIFY(Edit::isHidden(lot, 1, 3, {}));
    QVERIFY(!Edit::isHidden(lot, 1, 2, {}));
    // The committed document itself is unchanged and still written back.
    QCOMPARE(lot.annotation_document, before);
}

void TestLotAnnotationEditing::repeatedQaIdGivesNoDocument()
{
    Lot lot = adjustedLot();
    lot.vertices[3].qa_vertex_id = lot.vertices[0].qa_vertex_id;
    lot.vertices[3].pos.x = 1;
    QVERIFY(!Edit::current(lot));
    QCOMPARE(Edit::adjustedPosition(lot, 0, 1, {}, QPointF(9, 9)), QPointF(9, 9));
}

void TestLotAnnotationEditing::cacheServesOnlyItsOwnCopy()
{
    Lot live = adjustedLot();
    const Lot snapshot = live;
    live.vertices[1].pos.x = 11;
    const auto liveDoc = Edit::current(live);
    const auto snapshotDoc = Edit::current(snapshot);
    QVERIFY(liveDoc && snapshotDoc);
    QVERIFY(liveDoc != snapshotDoc);
    QVERIFY(snapshotDoc->state.matches(snapshot.uuid, snapshot.vertices));
    QVERIFY(liveDoc->state.matches(live.uuid, live.vertices));
    QCOMPARE(Edit::current(live), liveDoc);
}

void TestLotAnnotationEditing::transformTranslationCarriesPlacements()
{
    Lot plain = squareLot();
    QVERIFY(Edit::transform(plain, shifted(plain.vertices, 5, 5), QTransform::fromTranslate(5, 5)));
    QCOMPARE(plain.vertices[0].pos.x, 5.0);
    QVERIFY(!plain.annotation_document);

    Lot lot = adjustedLot();
    QVERIFY(Edit::transform(lot, shifted(lot.vertices, 5, -5), QTransform::fromTranslate(5, -5)));
    QCOMPARE(lot.vertices[2].pos.x, 15.0);
    QCOMPARE(Edit::adjustedPosition(lot, 0, 1, {}, QPointF()), QPointF(8, -1));
    QVERIFY(Edit::isHidden(lot, 1, 2, {}));
    QCOMPARE(Edit::current(lot), lot.annotation_document);
}

void TestLotAnnotationEditing::transformMirrorNegatesBulges()
{
    Lot lot = adjustedLot();
    const QTransform mirror(1, 0, 0, -1, 0, 0);
    QList<Vertex> ring = lot.vertices;
    for (Vertex& v : ring) {
        v.pos.y = -v.pos.y;
        v.bulge = -v.bulge;
    }
    QVERIFY(Edit::transform(lot, ring, mirror));
    QCOMPARE(Edit::adjustedPosition(lot, 0, 1, {}, QPointF()), QPointF(3, -4));
    QCOMPARE(*Edit::adjustedAngle(lot, 0, 1, {}), -20.0);
}

void TestLotAnnotationEditing::transformRefuses_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("scaleZero") << "scale0";
    QTest::newRow("projective") << "projective";
    QTest::newRow("vertexOff2e-6") << "off";
    QTest::newRow("qaIdChanged") << "qa";
}

void TestLotAnnotationEditing::transformRefuses()
{
    QFETCH(QString, fault);
    Lot lot = adjustedLot();
    const QList<Vertex> before = lot.vertices;
    const auto doc = lot.annotation_document;
    QTransform t = QTransform::fromTranslate(1, 0);
    QList<Vertex> ring = shifted(lot.vertices, 1, 0);
    if (fault == "scale0")
        t = QTransform::fromScale(0, 0);
    else if (fault == "projective")
        t = QTransform(1, 0, 0.01, 0, 1, 0, 0, 0, 1);
    else if (fault == "off")
        ring[3].pos.x += 2e-6;
    else if (fault == "qa")
        ring[3].qa_vertex_id = QUuid::createUuid();
    QVERIFY(!Edit::transform(lot, ring, t));
    QCOMPARE(lot.vertices[3].pos.x, before[3].pos.x);
    QCOMPARE(lot.annotation_document, doc);
}

void TestLotAnnotationEditing::previewOwnership()
{
    const Lot lot = adjustedLot();
    auto preview = Edit::current(lot)->state;
    AnnotationManualPlacement p;
    p.target = *preview.target(0, 0);
    p.mode = 1;
    p.position = QPointF(-7, -7);
    QVERIFY(preview.setPlacement(p));
    auto owner = std::make_unique<QObject>();
    Edit::setPreview(owner.get(), lot, preview);
    QCOMPARE(Edit::adjustedPosition(lot, 0, 0, {}, QPointF()), QPointF(-7, -7));
    // A preview does not show on other threads.
    QPointF onWorker;
    std::thread worker([&] { onWorker = Edit::adjustedPosition(lot, 0, 0, {}, QPointF(1, 1)); });
    worker.join();
    QCOMPARE(onWorker, QPointF(1, 1));
    // Someone else cannot clear it while the owner lives.
    Edit::clearPreview(nullptr);
    QCOMPARE(Edit::adjustedPosition(lot, 0, 0, {}, QPointF()), QPointF(-7, -7));
    owner.reset();
    QCOMPARE(Edit::adjustedPosition(lot, 0, 0, {}, QPointF(1, 1)), QPointF(1, 1));
    Edit::clearPreview(nullptr);

    // Committing replaces the document: the preview of the old one no longer applies.
    Lot committed = adjustedLot();
    QObject second;
    Edit::setPreview(&second, committed, preview);
    auto state = Edit::current(committed)->state;
    QVERIFY(state.setHidden(*state.target(0, 3), {}, true));
    Edit::apply(committed, state);
    QVERIFY(!Edit::placement(committed, 0, 0, {}));
    Edit::setPreview(&second, committed, std::nullopt);
    QVERIFY(!Edit::isHidden(committed, 0, 0, {}));
}

void TestLotAnnotationEditing::committedOnlyHidesPreview()
{
    const Lot lot = adjustedLot();
    auto preview = Edit::current(lot)->state;
    QVERIFY(preview.setHidden(*preview.target(0, 3), {}, true));
    QObject owner;
    Edit::setPreview(&owner, lot, preview);
    QVERIFY(Edit::isHidden(lot, 0, 3, {}));
    {
        Edit::CommittedOnly guard;
        QVERIFY(!Edit::isHidden(lot, 0, 3, {}));
        {
            Edit::CommittedOnly nested;
            QVERIFY(!Edit::isHidden(lot, 0, 3, {}));
        }
        QVERIFY(!Edit::isHidden(lot, 0, 3, {}));
    }
    QVERIFY(Edit::isHidden(lot, 0, 3, {}));
    Edit::clearPreview(&owner);
}

void TestLotAnnotationEditing::jsonRoundTrip()
{
    Lot lot = adjustedLot();
    auto state = lot.annotation_document->state;
    AnnotationManualPlacement angle;
    angle.target = *state.target(8, 2);
    angle.arcRadius = 4.0;
    angle.leader = false;
    QVERIFY(state.setPlacement(angle));
    Edit::apply(lot, state);
    QJsonObject record;
    Edit::writeLotJson(record, lot);
    QVERIFY(record.contains("qa_annotations_v1"));
    QVERIFY(record.contains("qa_annotation_angles_v1"));

    Lot read = squareLot();
    read.uuid = lot.uuid;
    QVERIFY(Edit::decodeLotJson(read, record));
    QVERIFY(read.annotation_document);
    QCOMPARE(read.annotation_document->state.toJson(), state.toJson());
    QCOMPARE(read.annotation_document->state.extendedPlacementsJson(), state.extendedPlacementsJson());
    QCOMPARE(read.annotation_document->vertices.size(), 4);
    QCOMPARE(read.annotation_document->vertices.at(2).qa_vertex_id, lot.vertices.at(2).qa_vertex_id);
}

void TestLotAnnotationEditing::jsonWritesNothingWithoutAdjustments()
{
    const Lot lot = squareLot();
    Edit::current(lot);
    QJsonObject record;
    Edit::writeLotJson(record, lot);
    QVERIFY(record.isEmpty());
    QVERIFY(Edit::encode(lot).isEmpty());
    // A document without vertex angles writes only the first key.
    Lot adjusted = adjustedLot();
    Edit::writeLotJson(record, adjusted);
    QVERIFY(record.contains("qa_annotations_v1"));
    QVERIFY(!record.contains("qa_annotation_angles_v1"));
    Lot none = squareLot();
    QVERIFY(Edit::decodeLotJson(none, QJsonObject{{"uuid", "x"}}));
    QVERIFY(!none.annotation_document);
}

void TestLotAnnotationEditing::jsonRefuses_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("anglesWithoutAnnotations") << "anglesOnly";
    QTest::newRow("emptyEnvelopeThenAngles") << "emptyThenAngles";
    QTest::newRow("envelopeSchemaTwo") << "schema2";
    QTest::newRow("anglesSchemaTwo") << "anglesSchema2";
    QTest::newRow("geometrySeventhKey") << "seventh";
    QTest::newRow("geometryKeyNotUuid") << "keyNotUuid";
    QTest::newRow("geometryRepeatedKey") << "repeatedKey";
    QTest::newRow("geometryXText") << "xText";
    QTest::newRow("geometryTooLong") << "tooLong";
}

void TestLotAnnotationEditing::jsonRefuses()
{
    QFETCH(QString, fault);
    const Lot lot = adjustedLot();
    QJsonObject envelope = Edit::encode(lot);
    QJsonArray geometry = envelope.value("geometry").toArray();
    QJsonObject g0 = geometry.at(0).toObject();
    QJsonObject angles{{"schema", 1}, {"placements", QJsonArray()}};
    QJsonObject record;
    if (fault == "schema2")
        envelope.insert("schema", 2);
    else if (fault == "anglesSchema2")
        angles.insert("schema", 2);
    else if (fault == "seventh")
        g0.insert("w", 0);
    else if (fault == "keyNotUuid")
        g0.insert("key", "P1");
    else if (fault == "repeatedKey")
        g0.insert("key", geometry.at(1).toObject().value("key"));
    else if (fault == "xText")
        g0.insert("x", "0");
    geometry[0] = g0;
    if (fault == "tooLong") {
        QJsonArray big;
        for (int i = 0; i <= Edit::kMaxAnnotationGeometryVertices; ++i)
            big.append(0);
        geometry = big;
    }
    envelope.insert("geometry", geometry);
    if (fault == "anglesOnly") {
        record.insert("qa_annotation_angles_v1", angles);
    } else if (fault == "emptyThenAngles") {
        record.insert("qa_annotations_v1", QJsonObject());
        record.insert("qa_annotation_angles_v1", angles);
    } else {
        record.insert("qa_annotations_v1", envelope);
        if (fault == "anglesSchema2")
            record.insert("qa_annotation_angles_v1", angles);
    }
    Lot read = squareLot();
    read.uuid = lot.uuid;
    read.vertices = lot.vertices;
    QVERIFY(!Edit::decodeLotJson(read, record));
    if (fault != "anglesSchema2")
        QVERIFY(!read.annotation_document);
}

void TestLotAnnotationEditing::exportLotRebuildsDocument()
{
    const Lot lot = adjustedLot();
    QJsonArray vertices;
    for (const Vertex& v : lot.vertices)
        vertices.append(QJsonObject{{"pos", QJsonArray{v.pos.x, v.pos.y, v.pos.z}},
                                    {"id", v.id},
                                    {"bulge", v.bulge},
                                    {"qa_vertex_id", v.qa_vertex_id.toString()}});
    QJsonObject record{{"uuid", lot.uuid}, {"vertices", vertices}};
    Edit::writeLotJson(record, lot);
    QVERIFY(Edit::validateLotJson(record));
    const Lot exported = Edit::exportLot(record);
    QCOMPARE(exported.uuid, lot.uuid);
    QVERIFY(exported.annotation_document);
    QCOMPARE(Edit::adjustedPosition(exported, 0, 1, {}, QPointF()), QPointF(3, 4));

    QJsonArray repeated = vertices;
    QJsonObject v3 = repeated.at(3).toObject();
    v3.insert("qa_vertex_id", repeated.at(0).toObject().value("qa_vertex_id"));
    repeated[3] = v3;
    record.insert("vertices", repeated);
    QVERIFY(!Edit::validateLotJson(record));
    QJsonObject anglesOnly{{"uuid", lot.uuid}, {"vertices", vertices}};
    anglesOnly.insert("qa_annotation_angles_v1", QJsonObject{{"schema", 1}});
    QVERIFY(!Edit::validateLotJson(anglesOnly));
    QVERIFY(!Edit::exportLot(anglesOnly).annotation_document);
}

void TestLotAnnotationEditing::nullVertexLabelSurvivesSaveAndReopen()
{
    Lot lot = squareLot();
    lot.vertices[1].id = QString();
    auto state = Edit::current(lot)->state;
    QVERIFY(state.setHidden(*state.target(0, 1), {}, true));
    Edit::apply(lot, state);
    QJsonObject record;
    Edit::writeLotJson(record, lot);
    Lot reopened = squareLot();
    reopened.uuid = lot.uuid;
    reopened.vertices = lot.vertices;
    reopened.vertices[1].id = QStringLiteral("");
    QVERIFY(Edit::decodeLotJson(reopened, record));
    QVERIFY(Edit::isHidden(reopened, 0, 1, {}));
}

QTEST_GUILESS_MAIN(TestLotAnnotationEditing)
#include "tst_lotannotationediting.moc"
