#include "common/recordingedithost.h"
#include "mainwindow/handlers/lotvertexhandlers.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

namespace {

Lot square(int corners = 4)
{
    Lot lot;
    const QList<QPointF> points{QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)};
    for (int i = 0; i < corners; ++i) {
        Vertex v;
        v.pos = Vec3{points[i].x(), points[i].y(), 0};
        v.id = QStringLiteral("V%1").arg(i);
        lot.vertices.append(v);
    }
    return lot;
}

QStringList ids(const Lot& lot)
{
    QStringList list;
    for (const Vertex& v : lot.vertices) {
        list.append(v.id);
    }
    return list;
}

} // namespace

class TestLotVertexHandlers : public QObject
{
    Q_OBJECT
private slots:
    void insertRelabelsAndSplitsTheClosingSide_data();
    void insertRelabelsAndSplitsTheClosingSide();
    void insertOnArcKeepsTheShape();
    void insertIntoTinyLot();
    void moveVertex();
    void unchangedSideMoveTakesNoStep();
    void sideMove();
    void deleteVertex();
    void deleteWithStaleIndexTakesNoStep_data();
    void deleteWithStaleIndexTakesNoStep();
    void invalidLotIndexChangesNothing();
};

void TestLotVertexHandlers::insertRelabelsAndSplitsTheClosingSide_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("message");
    QTest::newRow("start") << 0 << 0 << "Vértice insertado en posición 1";
    QTest::newRow("pastEnd") << 9 << 4 << "Vértice insertado en posición 10";
    QTest::newRow("middle") << 2 << 2 << "Vértice insertado en posición 3";
}

void TestLotVertexHandlers::insertRelabelsAndSplitsTheClosingSide()
{
    QFETCH(int, index);
    QFETCH(int, at);
    EditFixture f;
    f.project().poligonos_data.append(square());
    handleLotVertexInserted(f.session, 0, index, Vec3{-1, 5, 2});
    const Lot& lot = f.project().poligonos_data[0];
    QCOMPARE(lot.vertices.size(), 5);
    QCOMPARE(ids(lot), (QStringList{"P1", "P2", "P3", "P4", "P5"}));
    QCOMPARE(lot.vertices[at].pos.x, -1.0);
    QCOMPARE(lot.vertices[at].pos.z, 2.0);
    QTEST(f.host.lastMessage(), "message");
    QCOMPARE(f.undoCount(), 1);
}

void TestLotVertexHandlers::insertOnArcKeepsTheShape()
{
    EditFixture f;
    Lot lot = square();
    lot.vertices[0].bulge = 0.5; // side (0,0) -> (10,0) bows below the chord
    f.project().poligonos_data.append(lot);
    handleLotVertexInserted(f.session, 0, 1, Vec3{5, -1, 0});
    const Lot& edited = f.project().poligonos_data[0];
    const double theta = 4.0 * std::atan(0.5);
    // The click at the middle lands on the arc's middle, and the two halves keep the curve.
    QVERIFY(std::abs(edited.vertices[0].bulge - std::tan(theta / 8.0)) < 1e-9);
    QVERIFY(std::abs(edited.vertices[1].bulge - std::tan(theta / 8.0)) < 1e-9);
    QVERIFY(std::abs(edited.vertices[1].pos.x - 5.0) < 1e-9);
    QVERIFY(std::abs(edited.vertices[1].pos.y - (-2.5)) < 1e-9);
    edited.ensureMetrics();
    lot.recalcMetrics();
    QVERIFY(std::abs(edited.area - lot.area) < 1e-6);
}

void TestLotVertexHandlers::insertIntoTinyLot()
{
    EditFixture f;
    f.project().poligonos_data.append(square(1));
    handleLotVertexInserted(f.session, 0, 1, Vec3{3, 3, 0});
    QCOMPARE(f.project().poligonos_data[0].vertices.size(), 2);
}

void TestLotVertexHandlers::moveVertex()
{
    EditFixture f;
    Lot lot = square();
    lot.vertices[2].pos_pre_conversion = Vec3{1, 1, 1};
    f.project().poligonos_data.append(lot);
    handleLotVertexMoved(f.session, 0, 2, Vec3{12, 12, 3});
    const Vertex& v = f.project().poligonos_data[0].vertices[2];
    QCOMPARE(v.pos.x, 12.0);
    QVERIFY(!v.pos_pre_conversion.has_value());
    QCOMPARE(v.id, QStringLiteral("V2"));
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Vértice 3 movido"));
    QCOMPARE(f.host.layoutRefreshes, 1);
    // A move to the same place is still a step.
    handleLotVertexMoved(f.session, 0, 2, Vec3{12, 12, 3});
    QCOMPARE(f.undoCount(), 2);
    handleLotVertexMoved(f.session, 0, 4, Vec3{});
    QCOMPARE(f.undoCount(), 2);
}

void TestLotVertexHandlers::unchangedSideMoveTakesNoStep()
{
    EditFixture f;
    f.project().poligonos_data.append(square());
    handleLotSegmentMoved(f.session, 0, 3, Vec3{0, 10 + 1e-10, 5}, Vec3{0, 0, 5});
    QCOMPARE(f.undoCount(), 0);
    handleLotSegmentMoved(f.session, 0, 4, Vec3{1, 1, 0}, Vec3{2, 2, 0});
    QCOMPARE(f.undoCount(), 0);
}

void TestLotVertexHandlers::sideMove()
{
    EditFixture f;
    f.project().poligonos_data.append(square());
    handleLotSegmentMoved(f.session, 0, 3, Vec3{-2, 10, 0}, Vec3{-2, 0, 0});
    const Lot& lot = f.project().poligonos_data[0];
    QCOMPARE(lot.vertices[3].pos.x, -2.0);
    QCOMPARE(lot.vertices[0].pos.x, -2.0);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Lado 4 movido"));
    QCOMPARE(f.undoCount(), 1);
}

void TestLotVertexHandlers::deleteVertex()
{
    EditFixture f;
    f.project().poligonos_data.append(square());
    handleLotVertexDeleted(f.session, 0, 1);
    QCOMPARE(ids(f.project().poligonos_data[0]), (QStringList{"P1", "P2", "P3"}));
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Vértice eliminado"));
    handleLotVertexDeleted(f.session, 0, 1);
    QCOMPARE(f.project().poligonos_data[0].vertices.size(), 3);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Error: El polígono necesita al menos 3 vértices"));
    QCOMPARE(f.undoCount(), 1);
}

void TestLotVertexHandlers::deleteWithStaleIndexTakesNoStep_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("negative") << -1;
    QTest::newRow("pastEnd") << 4;
}

void TestLotVertexHandlers::deleteWithStaleIndexTakesNoStep()
{
    QFETCH(int, index);
    EditFixture f;
    f.project().poligonos_data.append(square());
    handleLotVertexDeleted(f.session, 0, index);
    QCOMPARE(f.project().poligonos_data[0].vertices.size(), 4);
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(!f.project().modified);
}

void TestLotVertexHandlers::invalidLotIndexChangesNothing()
{
    EditFixture f;
    handleLotVertexInserted(f.session, 0, 0, Vec3{});
    handleLotVertexMoved(f.session, -1, 0, Vec3{});
    handleLotSegmentMoved(f.session, 3, 0, Vec3{}, Vec3{});
    QCOMPARE(f.undoCount(), 0);
    handleLotVertexDeleted(f.session, 2, 0);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Error: El polígono necesita al menos 3 vértices"));
    QCOMPARE(f.undoCount(), 0);
}

QTEST_MAIN(TestLotVertexHandlers)
#include "tst_lotvertexhandlers.moc"
