#include "mainwindow/documents/pendinginteractions.h"

#include <QTest>

using namespace Corva;

class TestPendingInteractions : public QObject
{
    Q_OBJECT

private slots:
    void clearCountsOnlySetFlags();
    void cancelAllIncludesContextActions();
    void message_data();
    void message();
};

void TestPendingInteractions::clearCountsOnlySetFlags()
{
    PendingInteractions p;
    QCOMPARE(p.clearCommandFlags(), 0);
    p.join = true;
    p.parallelRoadSidePick = true;
    p.parallelRoadTarget = QStringLiteral("Mz A");
    p.parallelRoadEdgeIndex = 3;
    p.supportPointIndex = 4; // an index without its flag is still reset
    p.blockOrderTrace = true;
    p.contextMove = true; // not a command flag
    QCOMPARE(p.clearCommandFlags(), 3);
    QVERIFY(!p.join && !p.parallelRoadSidePick && !p.blockOrderTrace);
    QVERIFY(p.parallelRoadTarget.isEmpty());
    QCOMPARE(p.parallelRoadEdgeIndex, -1);
    QCOMPARE(p.supportPointIndex, -1);
    QVERIFY(p.contextMove);
}

void TestPendingInteractions::cancelAllIncludesContextActions()
{
    PendingInteractions p;
    p.contextMove = true;
    p.contextMoveStartId = QStringLiteral("lot:3");
    p.layerContextAction = true;
    p.layerContextActionName = QStringLiteral("mover_a_capa");
    p.blockAxisTrace = true;
    p.blockAxisTarget = QStringLiteral("Mz B");
    QCOMPARE(p.cancelAll(), 3);
    QVERIFY(p.contextMoveStartId.isEmpty());
    QVERIFY(p.layerContextActionName.isEmpty());
    QVERIFY(p.blockAxisTarget.isEmpty());
    QCOMPARE(p.cancelAll(), 0);
}

void TestPendingInteractions::message_data()
{
    QTest::addColumn<int>("cancelled");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing cancelled") << 0 << "Cambio de documento" << "";
    QTest::newRow("no reason") << 2 << "" << "";
    QTest::newRow("reason") << 1 << "Cambio de documento"
                            << "Cambio de documento: se canceló el comando en curso.";
}

void TestPendingInteractions::message()
{
    QFETCH(int, cancelled);
    QFETCH(QString, reason);
    QFETCH(QString, expected);
    QCOMPARE(pendingInteractionsCancelledMessage(cancelled, reason), expected);
}

QTEST_MAIN(TestPendingInteractions)
#include "tst_pendinginteractions.moc"
