#include "canvas/canvasviewtransform.h"
#include "canvas/lots/lothittest.h"
#include "canvas/lots/lotspatialcache.h"
#include "model/lot/lot.h"

#include "../common/canvasfixtures.h"

#include <QTest>

using namespace Corva;

namespace {

CanvasViewTransform viewAt(double scale)
{
    CanvasViewTransform v;
    v.resize(QSizeF(800, 600));
    v.setViewState(QPointF(0, 0), scale);
    return v;
}

} // namespace

class TestLotHitTest : public QObject
{
    Q_OBJECT

private slots:
    void candidatesTopmostFirst()
    {
        QList<Lot> lots{CanvasFixtures::squareLot(0, 0, 10), CanvasFixtures::squareLot(5, 0, 10),
                        CanvasFixtures::squareLot(2, 0, 10)};
        LotSpatialCache cache;
        cache.rebuildIfNeeded(&lots);
        const CanvasViewTransform view = viewAt(10);
        QCOMPARE(lotHitCandidates(lots, cache, QPointF(7, 5), view), (QList<int>{2, 1, 0}));
        lots[2]._sent_to_background = true;
        QCOMPARE(lotHitCandidates(lots, cache, QPointF(7, 5), view), (QList<int>{1, 0, 2}));
        // A point on the shared edge of two lots is in both; an invisible lot in none.
        QCOMPARE(lotHitCandidates(lots, cache, QPointF(15, 5), view), (QList<int>{1}));
        lots[1].is_visible = false;
        QCOMPARE(lotHitCandidates(lots, cache, QPointF(15, 5), view), QList<int>{});
        QList<Lot> pair{CanvasFixtures::squareLot(0, 0, 10), CanvasFixtures::squareLot(10, 0, 10)};
        cache.markDirty();
        cache.rebuildIfNeeded(&pair);
        QCOMPARE(lotHitCandidates(pair, cache, QPointF(10, 5), view), (QList<int>{1, 0}));
    }

    // An arc side bulging out to y = −5 below the square (bulge 1, semicircle of radius 5).
    void arcSidesCountOnScreen_data()
    {
        QTest::addColumn<double>("pixelsOutside");
        QTest::addColumn<bool>("hit");
        QTest::newRow("inside") << -3.0 << true;
        QTest::newRow("onePixelOut") << 1.0 << true;
        QTest::newRow("twoPixelsOut") << 2.0 << false;
    }
    void arcSidesCountOnScreen()
    {
        QFETCH(double, pixelsOutside);
        QFETCH(bool, hit);
        QList<Lot> lots{CanvasFixtures::squareLot(0, 0, 10)};
        lots[0].vertices[0].bulge = 1.0;
        LotSpatialCache cache;
        cache.rebuildIfNeeded(&lots);
        const CanvasViewTransform view = viewAt(10);
        // Along the arc's radius at 60° below the chord's midpoint (inside the bounds).
        const double a = -M_PI / 3;
        const double r = 5.0 + pixelsOutside / 10.0;
        const QPointF p(5 + r * std::cos(a), r * std::sin(a));
        QCOMPARE(lotHitCandidates(lots, cache, p, view).size() == 1, hit);
    }

    void selectedLotNearOutline_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("farZoomOff");
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("expected");
        QTest::newRow("farZoom600") << 0.01 << false << 590.0 << 1;
        QTest::newRow("farZoomOff6") << 0.01 << true << 5.9 << 1;
        QTest::newRow("farZoomOff7") << 0.01 << true << 7.0 << -1;
        QTest::newRow("close6px") << 10.0 << false << 0.59 << 1;
        QTest::newRow("close7px") << 10.0 << false << 0.7 << -1;
    }
    void selectedLotNearOutline()
    {
        QFETCH(double, scale);
        QFETCH(bool, farZoomOff);
        QFETCH(double, distance);
        QFETCH(int, expected);
        QList<Lot> lots{CanvasFixtures::squareLot(-1000, -1000, 10), CanvasFixtures::squareLot(0, 0, 10)};
        LotSpatialCache cache;
        cache.rebuildIfNeeded(&lots);
        const CanvasViewTransform view = viewAt(scale);
        QCOMPARE(selectedLotHit(lots, cache, {0, 1}, QPointF(10 + distance, 5), view, farZoomOff), expected);
        QCOMPARE(selectedLotHit(lots, cache, {}, QPointF(5, 5), view, farZoomOff), -1);
    }

    void selectedArcLotUsesPixelStroke()
    {
        QList<Lot> lots{CanvasFixtures::squareLot(0, 0, 10)};
        lots[0].vertices[0].bulge = 1.0;
        LotSpatialCache cache;
        cache.rebuildIfNeeded(&lots);
        const CanvasViewTransform view = viewAt(10);
        QCOMPARE(selectedLotHit(lots, cache, {0}, QPointF(5, -5.5), view, false), 0);
        QCOMPARE(selectedLotHit(lots, cache, {0}, QPointF(5, -5.7), view, false), -1);
    }
};

QTEST_GUILESS_MAIN(TestLotHitTest)
#include "tst_lothittest.moc"
