#include "dxf/read/painterpathpolygons.h"

#include <QtTest>

using namespace Corva;

class TestPainterPathPolygons : public QObject
{
    Q_OBJECT

private slots:
    void pathFromPolygons()
    {
        QPainterPath p = pathFromPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
        QCOMPARE(p.toSubpathPolygons().first().size(), 5); // 4 points, closed
        QVERIFY(pathFromPolygon({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}).isEmpty());
        QVERIFY(pathFromPolygon({{0, 0, 0}, {1e-8, 0, 0}, {1, 1, 0}, {1, 1 + 1e-8, 0}}).isEmpty());
    }

    void figureEightSplitsInTwoLobes()
    {
        QPainterPath eight;
        eight.moveTo(0, 0);
        eight.lineTo(2, 2);
        eight.lineTo(2, 0);
        eight.lineTo(0, 2);
        eight.closeSubpath();
        QCOMPARE(polygonsFromPath(eight, 1e-9).size(), 2);
    }

    void areas()
    {
        // Area of a right triangle with legs 1 and 2e-6 is 1e-6.
        QPainterPath sliver = pathFromPolygon({{0, 0, 0}, {1, 0, 0}, {1, 2e-6, 0}});
        QVERIFY(polygonsFromPath(sliver, 1e-6).isEmpty());
        QCOMPARE(polygonsFromPath(sliver, 0.999e-6).size(), 1);
        QPainterPath two = pathFromPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        two.addPath(pathFromPolygon({{5, 0, 0}, {5, 1, 0}, {6, 1, 0}, {6, 0, 0}}));
        QCOMPARE(pathArea(two, 1e-9), 2.0);
        QCOMPARE(pathArea(QPainterPath(), 1e-9), 0.0);
    }

    void halfPlanesAndCuts()
    {
        QVERIFY(positiveHalfPlanePath({0, 0, 0}, {0, 0, 0}, QRectF(0, 0, 1, 1)).isEmpty());
        const QPainterPath tiny = positiveHalfPlanePath({0, 0, 0}, {1, 0, 0}, QRectF());
        QCOMPARE(tiny.boundingRect(), QRectF(0, -1, 1, 2));
        SweepCut cut;
        cut.source = pathFromPolygon({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
        cut.base = {1, 1, 0};
        cut.normal = {1, 0, 0};
        cut.t0 = 1;
        QPainterPath keep, rest;
        cut.cutAtSweep(1, &keep, &rest);
        QVERIFY(std::abs(pathArea(keep, 1e-12) - 6) < 1e-9);
        QVERIFY(std::abs(pathArea(rest, 1e-12) - 2) < 1e-9);
        QVERIFY(keep.boundingRect().left() >= 1 - 1e-9);
        cut.leftSide = false;
        cut.cutAtSweep(3, &keep, nullptr);
        QVERIFY(std::abs(pathArea(keep, 1e-12) - 6) < 1e-9);
    }
};

QTEST_GUILESS_MAIN(TestPainterPathPolygons)
#include "tst_painterpathpolygons.moc"
