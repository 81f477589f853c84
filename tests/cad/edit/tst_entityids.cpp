#include "cad/edit/entityids.h"

#include <QtTest>

using namespace Corva;

namespace {

QList<DimensionData> dimensionsWithIds(const QStringList& ids)
{
    QList<DimensionData> list;
    for (const QString& id : ids) {
        DimensionData d;
        d.id = id;
        list.append(d);
    }
    return list;
}

QList<LineData> linesWithIds(const QStringList& ids)
{
    QList<LineData> list;
    for (const QString& id : ids) {
        LineData l;
        l.id = id;
        list.append(l);
    }
    return list;
}

} // namespace

class TestEntityIds : public QObject
{
    Q_OBJECT
private slots:
    void uniqueNumberedId_data();
    void uniqueNumberedId();
    void uniqueNumberedIdCanBeDisabled();
    void lineIdsSkipIdsAndLotHandlesIgnoringCase();
    void lineIdBatchMatchesRepeatedSingleIds();
    void copyIdAllocator_data();
    void copyIdAllocator();
    void copyDisplayName_data();
    void copyDisplayName();
    void surveyPointCopyNames();
    void stripDuplicateSuffix_data();
    void stripDuplicateSuffix();
    void lotCopyNamesAvoidConflicts();
    void clonedLotIsANewManualLot();
};

void TestEntityIds::uniqueNumberedId_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("leaveOut");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{"COTA_1", "cota_3", "X"} << -1 << "COTA_4";
    QTest::newRow("collidesIgnoringCase")
        << QStringList{"COTA_1", "COTA_2", " cota_4 "} << -1 << "COTA_5";
    QTest::newRow("leftOutEntryIsTheOnlyCollision")
        << QStringList{"A", "B", "COTA_4"} << 2 << "COTA_4";
}

void TestEntityIds::uniqueNumberedId()
{
    QFETCH(QStringList, ids);
    QFETCH(int, leaveOut);
    QFETCH(QString, expected);
    const QList<DimensionData> list = dimensionsWithIds(ids);
    QCOMPARE(EntityIds::uniqueNumberedId(list, QStringLiteral("COTA_%1"),
                                         int(list.size()) + 1, leaveOut),
             expected);
}

void TestEntityIds::uniqueNumberedIdCanBeDisabled()
{
    const QList<DimensionData> list = dimensionsWithIds({"A", "B", "COTA_4"});
    qputenv("CORVANTIS_DISABLE_UNIQUE_ENTITY_IDS", "1");
    const QString repeated =
        EntityIds::uniqueNumberedId(list, QStringLiteral("COTA_%1"), 4, -1);
    qunsetenv("CORVANTIS_DISABLE_UNIQUE_ENTITY_IDS");
    QCOMPARE(repeated, QStringLiteral("COTA_4"));
    QCOMPARE(EntityIds::uniqueNumberedId(list, QStringLiteral("COTA_%1"), 4, -1),
             QStringLiteral("COTA_5"));
}

void TestEntityIds::lineIdsSkipIdsAndLotHandlesIgnoringCase()
{
    const QList<LineData> lines = linesWithIds({"a", "b", "c", "BG_POINT_5"});
    QList<Lot> lots(1);
    lots[0].handle = QStringLiteral(" bg_point_6 ");
    QCOMPARE(BaseGeometryIds::uniqueLineId(lines, &lots, QStringLiteral("BG_POINT")),
             QStringLiteral("BG_POINT_7"));
    QCOMPARE(BaseGeometryIds::uniqueLineId(lines, nullptr, QStringLiteral("BG_POINT")),
             QStringLiteral("BG_POINT_6"));
    QCOMPARE(BaseGeometryIds::uniqueLineId(lines, nullptr, QStringLiteral("  ")),
             QStringLiteral("BG_MANUAL_5"));
}

void TestEntityIds::lineIdBatchMatchesRepeatedSingleIds()
{
    QList<LineData> single = linesWithIds({"x", "BG_COPY_3", "bg_copy_5"});
    QList<Lot> lots(1);
    lots[0].handle = QStringLiteral("BG_COPY_6");
    QList<LineData> batched = single;
    BaseGeometryIds::LineIdBatch batch(batched, &lots);
    for (int i = 0; i < 4; ++i) {
        LineData a;
        a.id = BaseGeometryIds::uniqueLineId(single, &lots, QStringLiteral("BG_COPY"));
        single.append(a);
        LineData b;
        b.id = batch.next(batched, QStringLiteral("BG_COPY"));
        batched.append(b);
        QCOMPARE(b.id, a.id);
    }
    QCOMPARE(batched.at(3).id, QStringLiteral("BG_COPY_4"));
    QCOMPARE(batched.at(4).id, QStringLiteral("BG_COPY_7"));
}

void TestEntityIds::copyIdAllocator_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("check");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("tenPolylinesTwoTaken")
        << QStringList{"PL_COPY_11", "pl_copy_12"} << 10 << true
        << QStringList{"PL_COPY_13", "PL_COPY_14", "PL_COPY_15"};
    QTest::newRow("counterStartsAtCount") << QStringList{"L1"} << 1 << true
                                          << QStringList{"PL_COPY_2"};
    QTest::newRow("unchecked") << QStringList{"PL_COPY_11"} << 10 << false
                               << QStringList{"PL_COPY_11", "PL_COPY_12"};
}

void TestEntityIds::copyIdAllocator()
{
    QFETCH(QStringList, existing);
    QFETCH(int, count);
    QFETCH(bool, check);
    QFETCH(QStringList, expected);
    CopyIdAllocator allocator(QStringLiteral("PL_COPY_%1"), count, existing, check);
    QStringList issued;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        issued.append(allocator.next());
    }
    QCOMPARE(issued, expected);
}

void TestEntityIds::copyDisplayName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("named") << " Muro " << "Muro (copia)";
    QTest::newRow("blankKept") << "   " << "   ";
    QTest::newRow("empty") << "" << "";
}

void TestEntityIds::copyDisplayName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(Corva::copyDisplayName(name), expected);
}

void TestEntityIds::surveyPointCopyNames()
{
    QList<SurveyPoint> points(57);
    points[0].nombre = QStringLiteral("P7");
    points[1].nombre = QStringLiteral("P7_c");
    points[2].nombre = QStringLiteral("58");
    SurveyPointCopyNamer namer(points);
    QCOMPARE(namer.next(QStringLiteral("P7"), 57), QStringLiteral("P7_c2"));
    QCOMPARE(namer.next(QStringLiteral(" P7 "), 58), QStringLiteral("P7_c3"));
    QCOMPARE(namer.next(QStringLiteral("  "), 57), QStringLiteral("582"));
    QCOMPARE(namer.next(QString(), 59), QStringLiteral("60"));
}

void TestEntityIds::stripDuplicateSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << "Parcela (3)" << "Parcela";
    QTest::newRow("repeated") << "Lote 3 (2)(4) " << "Lote 3";
    QTest::newRow("notACounter") << "Lote (A)" << "Lote (A)";
    QTest::newRow("plain") << " Lote 3 " << "Lote 3";
}

void TestEntityIds::stripDuplicateSuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(Corva::stripDuplicateSuffix(name), expected);
}

void TestEntityIds::lotCopyNamesAvoidConflicts()
{
    QList<Lot> lots(2);
    lots[0].display_name = QStringLiteral("Parcela");
    lots[1].display_name = QStringLiteral("Parcela (2)");
    Lot lot;
    QCOMPARE(makeUniqueLotNameForLotPolicy(lots, Project::OperationMode::Perimetrico, lot,
                                           QStringLiteral("Parcela")),
             QStringLiteral("Parcela (3)"));
    QCOMPARE(makeUniqueLotNameForLotPolicy(lots, Project::OperationMode::Perimetrico, lot,
                                           QStringLiteral("  ")),
             QStringLiteral("Lote"));
}

void TestEntityIds::clonedLotIsANewManualLot()
{
    Lot source;
    source.display_name = QStringLiteral("A");
    source.handle = QStringLiteral("1F");
    source.nombre_capa = QStringLiteral("LOTES");
    source.archived = true;
    source.linderos.insert(QStringLiteral("Norte"), LinderoInfo());
    for (const auto& p : {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)}) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0.0};
        source.vertices.append(v);
    }
    const Lot copy = cloneLotForDuplication(source, QStringLiteral("A (2)"));
    QVERIFY(copy.uuid != source.uuid);
    QCOMPARE(copy.display_name, QStringLiteral("A (2)"));
    QCOMPARE(copy.id_lote, QStringLiteral("A (2)"));
    QCOMPARE(copy.report_data.nombre, QStringLiteral("A (2)"));
    QCOMPARE(copy.source_type, QStringLiteral("manual"));
    QVERIFY(copy.handle.isEmpty());
    QVERIFY(!copy.archived);
    QVERIFY(copy.linderos.isEmpty());
    QCOMPARE(copy.nombre_capa, QStringLiteral("LOTES"));
    QCOMPARE(copy.vertices.size(), 4);
    QCOMPARE(copy.report_data.area, 100.0);
    QCOMPARE(copy.report_data.perimetro, 40.0);
}

QTEST_GUILESS_MAIN(TestEntityIds)
#include "tst_entityids.moc"
