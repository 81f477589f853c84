#include "common/recordingdocumenthost.h"

#include "mainwindow/documents/documentcore.h"
#include "mainwindow/documents/lotboundarystate.h"

#include <QTest>

using namespace Corva;
using namespace CorvaTest;

namespace {

Lot square()
{
    Lot lot;
    lot.uuid = QStringLiteral("u1");
    const double pts[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    QList<Vertex> ring;
    for (int i = 0; i < 4; ++i) {
        Vertex v;
        v.pos = Vec3{pts[i][0], pts[i][1], 0.0};
        v.id = QStringLiteral("P%1").arg(i + 1);
        ring.append(v);
    }
    lot.setVertices(ring);
    LinderoInfo south;
    south.start_id = QStringLiteral("P1");
    south.end_id = QStringLiteral("P2");
    south.colindante = QStringLiteral("Calle Los Pinos");
    south.colindante_locked = true;
    lot.linderos.insert(QStringLiteral("SUR"), south);
    LinderoInfo east;
    east.start_id = QStringLiteral("P2");
    east.end_id = QStringLiteral("P3");
    east.colindante = QStringLiteral("Lote 4");
    lot.linderos.insert(QStringLiteral("ESTE"), east);
    lot.colindantes_por_tramo.insert(QStringLiteral("P1-P2"), {QStringLiteral("Calle Los Pinos")});
    return lot;
}

} // namespace

class TestLotBoundaryState : public QObject
{
    Q_OBJECT

private slots:
    void vertexLabel_data();
    void vertexLabel();
    void startVertexKeepsSides();
    void removedVertexDropsItsSides();
    void startVertexCommand();
};

void TestLotBoundaryState::vertexLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<QString>("expected");
    QTest::newRow("prefixed") << "P12" << 0 << "V" << false << "V12";
    QTest::newRow("empty label") << "" << 4 << " P " << false << "P5";
    QTest::newRow("alpha 12") << "12" << 0 << "P" << true << "L";
    QTest::newRow("alpha 27") << "27" << 0 << "P" << true << "A1";
    QTest::newRow("words") << " Hito norte " << 0 << "P" << false << "Hito norte";
    QTest::newRow("signed number") << "-3" << 0 << "P" << false << "P-3";
}

void TestLotBoundaryState::vertexLabel()
{
    QFETCH(QString, label);
    QFETCH(int, index);
    QFETCH(QString, prefix);
    QFETCH(bool, alpha);
    QFETCH(QString, expected);
    QCOMPARE(formatProjectVertexLabel(label, index, prefix, alpha), expected);
}

void TestLotBoundaryState::startVertexKeepsSides()
{
    Lot lot = square();
    const SavedLotBoundaryState saved = captureLotBoundaryState(lot);
    QVERIFY(!applyStartVertexToLot(lot, 0));
    QVERIFY(!applyStartVertexToLot(lot, 4));
    QVERIFY(applyStartVertexToLot(lot, 1)); // (10,0) becomes P1
    QVERIFY(lot.linderos.isEmpty());
    restoreBoundaryStateAfterGeometryEdit(lot, saved);
    QCOMPARE(lot.linderos.value("SUR").start_id, QStringLiteral("P4"));
    QCOMPARE(lot.linderos.value("SUR").end_id, QStringLiteral("P1"));
    QCOMPARE(lot.linderos.value("SUR").colindante, QStringLiteral("Calle Los Pinos"));
    QVERIFY(lot.linderos.value("SUR").colindante_locked);
    QCOMPARE(lot.linderos.value("ESTE").start_id, QStringLiteral("P1"));
    QCOMPARE(lot.colindantes_por_tramo.keys(), QStringList{"P4-P1"});
}

void TestLotBoundaryState::removedVertexDropsItsSides()
{
    Lot lot = square();
    const SavedLotBoundaryState saved = captureLotBoundaryState(lot);
    QList<Vertex> ring = lot.vertices;
    ring.removeAt(1); // P2 at (10,0) goes; the others keep their labels
    lot.setVertices(ring);
    restoreBoundaryStateAfterGeometryEdit(lot, saved);
    // Both sides end at the vanished corner: dropped, and so is the segment's neighbour list.
    QVERIFY(lot.linderos.isEmpty());
    QVERIFY(lot.colindantes_por_tramo.isEmpty());
}

void TestLotBoundaryState::startVertexCommand()
{
    RecordingHost host;
    ScriptedPrompts prompts;
    DocumentCore core(&host, &prompts);
    core.project().poligonos_data.append(square());
    core.project().active_lot_index = 0;
    core.applyStartVertexToActiveLot(0);
    QCOMPARE(host.statusMessages.last(),
             QStringLiteral("El vértice seleccionado ya es el vértice de inicio"));
    QVERIFY(core.active.undoHistory.isEmpty());
    core.applyStartVertexToActiveLot(2);
    QCOMPARE(host.statusMessages.last(), QStringLiteral("Vértice de inicio cambiado a P3"));
    QCOMPARE(core.active.undoHistory.size(), 1);
    QVERIFY(core.project().modified);
    const Lot& lot = core.project().poligonos_data.first();
    QCOMPARE(lot.vertices.first().pos.x, 10.0);
    QCOMPARE(lot.vertices.first().pos.y, 10.0);
    QCOMPARE(lot.linderos.value("SUR").start_id, QStringLiteral("P3"));
    QCOMPARE(lot.linderos.value("SUR").distancia, 10.0);
    QVERIFY(core.undo());
    QCOMPARE(core.project().poligonos_data.first().vertices.first().pos.x, 0.0);
}

QTEST_MAIN(TestLotBoundaryState)
#include "tst_lotboundarystate.moc"
