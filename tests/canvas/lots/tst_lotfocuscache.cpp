#include "canvas/lots/lotfocuscache.h"
#include "canvas/lots/lotspatialcache.h"
#include "model/lot/lot.h"

#include "../common/canvasfixtures.h"

#include <QTest>

using namespace Corva;

class TestLotFocusCache : public QObject
{
    Q_OBJECT

private slots:
    void distancesFollowLotSize_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("outer");
        QTest::addColumn<double>("inner");
        QTest::newRow("small10x10") << 10.0 << 10.0 << 6.0 << 0.6;
        QTest::newRow("large200x150") << 200.0 << 150.0 << 18.0 << 1.8;
    }
    void distancesFollowLotSize()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, outer);
        QFETCH(double, inner);
        Lot lot;
        for (const QPointF& p : {QPointF(0, 0), QPointF(width, 0), QPointF(width, height), QPointF(0, height)}) {
            Vertex v;
            v.pos = Vec3{p.x(), p.y(), 0};
            lot.vertices.append(v);
        }
        QList<Lot> lots{lot};
        LotSpatialCache spatial;
        spatial.rebuildIfNeeded(&lots);
        LotFocusCache focus;
        focus.rebuildIfNeeded(&lots, 0, true, spatial);
        QCOMPARE(focus.outerDistance(), outer);
        QVERIFY(std::abs(focus.innerDistance() - inner) < 1e-12);
    }

    void strengthFadesWithDistance()
    {
        QList<Lot> lots{CanvasFixtures::squareLot(0, 0, 10), CanvasFixtures::squareLot(50, 0, 10)};
        LotSpatialCache spatial;
        spatial.rebuildIfNeeded(&lots);
        LotFocusCache focus;
        focus.rebuildIfNeeded(&lots, 0, true, spatial);
        QCOMPARE(focus.strengthAtPoint(QPointF(10.3, 5)), 1.0);   // within inner 0.6
        QCOMPARE(focus.strengthAtPoint(QPointF(16.5, 5)), 0.0);   // beyond outer 6
        const double mid = focus.strengthAtPoint(QPointF(13.3, 5)); // s = 0.5
        QVERIFY(std::abs(mid - 0.5) < 1e-12);
        QCOMPARE(focus.strengthAtPoint(QPointF(100, 100)), 0.0);
        QVERIFY(focus.canAffectBounds(QRectF(15, 0, 2, 2)));
        QVERIFY(!focus.canAffectBounds(QRectF(50, 0, 10, 10)));
        QVERIFY(!focus.canAffectBounds(QRectF(5, 5, 0, 2))); // no width
        // Another active lot rebuilds: the key follows the index.
        QVERIFY(focus.needsRebuild(1, 2));
        QVERIFY(!focus.needsRebuild(0, 2));
    }

    void noFocusWithoutVisibleActiveLot_data()
    {
        QTest::addColumn<bool>("mode");
        QTest::addColumn<int>("active");
        QTest::addColumn<bool>("visible");
        QTest::newRow("modeOff") << false << 0 << true;
        QTest::newRow("noActive") << true << -1 << true;
        QTest::newRow("invisible") << true << 0 << false;
        QTest::newRow("outOfRange") << true << 3 << true;
    }
    void noFocusWithoutVisibleActiveLot()
    {
        QFETCH(bool, mode);
        QFETCH(int, active);
        QFETCH(bool, visible);
        QList<Lot> lots{CanvasFixtures::squareLot(0, 0, 10)};
        lots[0].is_visible = visible;
        LotSpatialCache spatial;
        spatial.rebuildIfNeeded(&lots);
        LotFocusCache focus;
        focus.rebuildIfNeeded(&lots, active, mode, spatial);
        QCOMPARE(focus.strengthAtPoint(QPointF(10.1, 5)), 0.0);
        QVERIFY(!focus.canAffectBounds(QRectF(0, 0, 20, 20)));
    }

    void adjustedColour_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("strength");
        QTest::addColumn<int>("theme");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("zeroUnchanged") << QColor(10, 20, 30, 255) << 0.0 << 1 << QColor(10, 20, 30, 255);
        QTest::newRow("fullLight") << QColor(0, 0, 0, 255) << 1.0 << 1 << QColor(138, 143, 152, 190);
        QTest::newRow("fullDark") << QColor(0, 0, 0, 255) << 2.0 << 0 << QColor(154, 163, 173, 215);
        // Halves are rounded away from zero: 0·0.5 + 138·0.5 = 69, 255·0.5 + 190·0.5 = 222.5 → 223.
        QTest::newRow("halfLight") << QColor(0, 1, 0, 255) << 0.5 << 1 << QColor(69, 72, 76, 223);
        QTest::newRow("invalid") << QColor() << 1.0 << 1 << QColor();
    }
    void adjustedColour()
    {
        QFETCH(QColor, colour);
        QFETCH(double, strength);
        QFETCH(int, theme);
        QFETCH(QColor, expected);
        QCOMPARE(lotFocusAdjustedColor(colour, strength, theme), expected);
    }

    void expandedRectNormalises()
    {
        QCOMPARE(expandedWorldRect(QRectF(10, 10, -4, -2), 1.0), QRectF(5, 7, 6, 4));
        QCOMPARE(expandedWorldRect(QRectF(0, 0, 1, 1), -3.0), QRectF(0, 0, 1, 1));
    }
};

QTEST_GUILESS_MAIN(TestLotFocusCache)
#include "tst_lotfocuscache.moc"
