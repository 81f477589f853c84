#include "common/recordingedithost.h"
#include "mainwindow/handlers/terrainpickhandlers.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

class TestTerrainPickHandlers : public QObject
{
    Q_OBJECT
private slots:
    void areaTypeFollowsPickMode_data();
    void areaTypeFollowsPickMode();
    void cancellingTwiceIsHarmless();
    void guideCancelTouchesNothing();
};

void TestTerrainPickHandlers::areaTypeFollowsPickMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::newRow("rectangle") << 0 << 1;
    QTest::newRow("freehand") << 1 << 2;
    QTest::newRow("otherFreehand") << 5 << 2;
}

void TestTerrainPickHandlers::areaTypeFollowsPickMode()
{
    QFETCH(int, mode);
    int received = 0;
    handleTerrainContourAreaPicked(QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1)}), mode,
                                   [&](const QPolygonF&, int type) { received = type; });
    QTEST(received, "type");
}

void TestTerrainPickHandlers::cancellingTwiceIsHarmless()
{
    EditFixture f;
    PendingContourArea pending{2, QStringLiteral("dem-1")};
    handleTerrainContourAreaPickCancelled(f.session, pending);
    QCOMPARE(pending.action, 0);
    QVERIFY(pending.rasterId.isNull());
    handleTerrainContourAreaPickCancelled(f.session, pending);
    QCOMPARE(f.host.messages.size(), 2);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Selección del área de curvas cancelada"));
}

void TestTerrainPickHandlers::guideCancelTouchesNothing()
{
    EditFixture f;
    handleTerrainContourLabelGuidePickCancelled(f.session);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Trazo de etiquetas cancelado"));
    QVERIFY(!f.project().modified);
    QCOMPARE(f.undoCount(), 0);
}

QTEST_MAIN(TestTerrainPickHandlers)
#include "tst_terrainpickhandlers.moc"
