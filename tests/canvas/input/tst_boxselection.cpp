#include "canvas/input/boxselection.h"
#include "model/entities/linedata.h"

#include <QTest>

using namespace Corva;

Q_DECLARE_METATYPE(Corva::BoxSelectionMode)

class TestBoxSelection : public QObject
{
    Q_OBJECT

private slots:
    void pathMatches_data()
    {
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<BoxSelectionMode>("mode");
        QTest::addColumn<bool>("match");
        const QList<QPointF> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        const QList<QPointF> across{{-5, 5}, {15, 5}};
        QTest::newRow("windowInside") << QList<QPointF>{{2, 2}, {3, 3}} << false << BoxSelectionMode::Window << true;
        QTest::newRow("windowPartly") << across << false << BoxSelectionMode::Window << false;
        QTest::newRow("crossingThrough") << across << false << BoxSelectionMode::Crossing << true;
        QTest::newRow("crossingInsideClosed") << square << true << BoxSelectionMode::Crossing << true;
        QTest::newRow("crossingInsideOpen") << square << false << BoxSelectionMode::Crossing << false;
        QTest::newRow("crossingMiss") << QList<QPointF>{{20, 20}, {30, 30}} << false << BoxSelectionMode::Crossing << false;
    }
    void pathMatches()
    {
        QFETCH(QList<QPointF>, path);
        QFETCH(bool, closed);
        QFETCH(BoxSelectionMode, mode);
        QFETCH(bool, match);
        const QRectF box(1, 1, 5, 5);
        QCOMPARE(pathMatchesBoxSelection(path, closed, box, mode), match);
    }

    void modeByDirection()
    {
        QCOMPARE(boxSelectionModeFor({0, 0}, {5, -3}), BoxSelectionMode::Window);
        QCOMPARE(boxSelectionModeFor({0, 0}, {0, 3}), BoxSelectionMode::Window);
        QCOMPARE(boxSelectionModeFor({0, 0}, {-1, 3}), BoxSelectionMode::Crossing);
    }

    void circleOutlineIsExact()
    {
        LineData c;
        Vertex v;
        c.vertices = {v};
        c.entity_type = QStringLiteral("CIRCLE");
        c.radius = 10;
        bool closed = false;
        const QList<QPointF> path = baseGeometrySelectionPath(c, nullptr, 0.001, &closed);
        QVERIFY(closed);
        QVERIFY(path.size() >= 128);
        // A window just wider than the circle takes it; one short of its rightmost point does not.
        QVERIFY(pathMatchesBoxSelection(path, closed, QRectF(-10.01, -10.01, 20.02, 20.02), BoxSelectionMode::Window));
        QVERIFY(!pathMatchesBoxSelection(path, closed, QRectF(-10.01, -10.01, 20.0, 20.02), BoxSelectionMode::Window));
    }
};

QTEST_GUILESS_MAIN(TestBoxSelection)
#include "tst_boxselection.moc"
