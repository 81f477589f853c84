#include "mainwindow/documents/operationmode.h"

#include <QTest>

using namespace Corva;

namespace {

Lot lotAt(double x0, const QString& uuid)
{
    Lot lot;
    lot.uuid = uuid;
    const double pts[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (const auto& p : pts) {
        Vertex v;
        v.pos = Vec3{x0 + p[0], p[1], 0.0};
        v.id = QStringLiteral("x");
        lot.vertices.append(v);
    }
    return lot;
}

QStringList ids(const Lot& lot)
{
    QStringList out;
    for (const Vertex& v : lot.vertices) {
        out << v.id;
    }
    return out;
}

} // namespace

class TestOperationMode : public QObject
{
    Q_OBJECT

private slots:
    void conversionsSwapOneAndTwo_data();
    void conversionsSwapOneAndTwo();
    void lotNumbers_data();
    void lotNumbers();
    void numberingSchemes();
    void boundarySidesFollowNewIds();
};

void TestOperationMode::conversionsSwapOneAndTwo_data()
{
    QTest::addColumn<int>("project");
    QTest::addColumn<int>("ui");
    QTest::addColumn<QString>("label");
    QTest::newRow("perimetric") << 0 << 0 << "Perimétrico";
    QTest::newRow("urban layout") << 1 << 2 << "Lotización";
    QTest::newRow("subdivision") << 2 << 1 << "Subdivisión";
}

void TestOperationMode::conversionsSwapOneAndTwo()
{
    QFETCH(int, project);
    QFETCH(int, ui);
    QFETCH(QString, label);
    QCOMPARE(int(uiModeFromProject(ProjectOperationMode(project))), ui);
    QCOMPARE(int(projectModeFromUi(UiOperationMode(ui))), project);
    QCOMPARE(operationModeLabel(UiOperationMode(ui)), label);
}

void TestOperationMode::lotNumbers_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("lote");
    QTest::addColumn<QString>("sublote");
    QTest::addColumn<QString>("expectedLote");
    QTest::addColumn<QString>("expectedSublote");
    QTest::newRow("into subdivision") << 0 << 1 << " 7 " << "" << " 7 " << "7";
    QTest::newRow("into urban layout keeps sublote") << 0 << 2 << "7" << "3" << "7" << "3";
    QTest::newRow("back to perimetric") << 1 << 0 << "" << " 4" << "4" << " 4";
    QTest::newRow("between split modes") << 1 << 2 << "7" << "" << "7" << "";
    QTest::newRow("same mode") << 0 << 0 << "7" << "" << "7" << "";
}

void TestOperationMode::lotNumbers()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, lote);
    QFETCH(QString, sublote);
    QFETCH(QString, expectedLote);
    QFETCH(QString, expectedSublote);
    QList<Lot> lots{lotAt(0, "a")};
    lots[0].report_data.lote = lote;
    lots[0].report_data.sublote = sublote;
    applyLotNumberTransition(lots, UiOperationMode(from), UiOperationMode(to));
    QCOMPARE(lots[0].report_data.lote, expectedLote);
    QCOMPARE(lots[0].report_data.sublote, expectedSublote);
}

void TestOperationMode::numberingSchemes()
{
    // Two lots sharing the side x = 10.
    QList<Lot> lots{lotAt(0, "a"), lotAt(10, "b")};
    renumberVertexIdsForMode(lots, UiOperationMode::Subdivision, false, false);
    QCOMPARE(ids(lots[0]), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(ids(lots[1]), (QStringList{"2", "5", "6", "3"}));
    renumberVertexIdsForMode(lots, UiOperationMode::Lotizacion, true, false);
    QCOMPARE(ids(lots[1]), (QStringList{"1", "2", "3", "4"}));
    renumberVertexIdsForMode(lots, UiOperationMode::Perimetrico, true, false);
    QCOMPARE(ids(lots[1]), (QStringList{"2", "5", "6", "3"}));
}

void TestOperationMode::boundarySidesFollowNewIds()
{
    QList<Lot> lots{lotAt(0, "a"), lotAt(10, "b")};
    renumberVertexIdsForMode(lots, UiOperationMode::Subdivision, false, false);
    // Lot b: side from its first corner (id 2) to its last (id 3) borders lot a.
    LinderoInfo side;
    side.start_id = QStringLiteral("2");
    side.end_id = QStringLiteral("3");
    SubtramoInfo part;
    part.start_id = QStringLiteral("2");
    part.end_id = QStringLiteral("3");
    part.colindante = QStringLiteral("Lote A");
    side.subtramos = {part};
    lots[1].linderos.insert(QStringLiteral("Oeste"), side);
    lots[1].colindantes_por_tramo.insert(QStringLiteral("2-3"), {QStringLiteral("Lote A")});
    LinderoInfo lost;
    lost.start_id = QStringLiteral("99");
    lost.end_id = QStringLiteral("3");
    lots[1].linderos.insert(QStringLiteral("Perdido"), lost);

    renumberVertexIdsForMode(lots, UiOperationMode::Lotizacion, false, false);
    const Lot& b = lots[1];
    QCOMPARE(ids(b), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(b.linderos.size(), 1);
    QCOMPARE(b.linderos.value("Oeste").start_id, QStringLiteral("1"));
    QCOMPARE(b.linderos.value("Oeste").end_id, QStringLiteral("4"));
    QCOMPARE(b.linderos.value("Oeste").subtramos.size(), 1);
    QCOMPARE(b.linderos.value("Oeste").subtramos.first().start_id, QStringLiteral("1"));
    QCOMPARE(b.colindantes_por_tramo.keys(), QStringList{"1-4"});
}

QTEST_MAIN(TestOperationMode)
#include "tst_operationmode.moc"
