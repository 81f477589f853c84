#include "canvas/canvasviewtransform.h"

#include <QTest>

#include <cmath>
#include <limits>

using Corva::CanvasViewTransform;

class TestCanvasViewTransform : public QObject
{
    Q_OBJECT

    static CanvasViewTransform view(double w, double h)
    {
        CanvasViewTransform v;
        v.resize(QSizeF(w, h));
        return v;
    }

private slots:
    void worldScreenRoundTrip()
    {
        CanvasViewTransform v = view(800, 600);
        v.setViewState(QPointF(500000, 8600000), 2.5);
        const QPointF w(500010.25, 8600003.5);
        const QPointF s = v.worldToScreen(w);
        QCOMPARE(s.x(), 400 + 10.25 * 2.5);
        QCOMPARE(s.y(), 300 - 3.5 * 2.5); // y points north: up on screen
        const QPointF back = v.screenToWorld(s);
        QVERIFY(std::abs(back.x() - w.x()) < 1e-6);
        QVERIFY(std::abs(back.y() - w.y()) < 1e-6);
    }

    void zoomToWorldBoundsIgnoresEmptyRectangles_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("zeroWidth") << QRectF(0, 0, 0, 10);
        QTest::newRow("zeroHeight") << QRectF(0, 0, 10, 0);
        QTest::newRow("negative") << QRectF(0, 0, -5, 10);
    }
    void zoomToWorldBoundsIgnoresEmptyRectangles()
    {
        QFETCH(QRectF, rect);
        CanvasViewTransform v = view(1000, 800);
        v.setPan(QPointF(12, 34));
        QVERIFY(!v.zoomToWorldBounds(rect));
        QCOMPARE(v.scale(), 1.0);
        QCOMPARE(v.pan(), QPointF(12, 34));
    }

    void tinySideCountsAsOneUnit()
    {
        CanvasViewTransform v = view(1000, 800);
        QVERIFY(v.zoomToWorldBounds(QRectF(0, 0, 1e-7, 10)));
        // min(1000 / 1.3, 800 / 13)
        QCOMPARE(v.scale(), std::min(1000 / 1.3, 800 / 13.0));
    }

    void zoomInStopsAtPrecisionLimitNearUtmCoordinates()
    {
        CanvasViewTransform v = view(800, 600);
        v.setViewState(QPointF(8000000, 0), 1.0);
        for (int i = 0; i < 200; ++i)
            v.zoomIn();
        const double limit = 1.0 / (8e6 * 8.881784197001252e-15);
        QVERIFY(std::abs(v.scale() - limit) / limit < 1e-9);
        QVERIFY(v.scale() < 1e9);
        // The anchor stays under the centre.
        const QPointF c = v.screenToWorld(QPointF(400, 300));
        QVERIFY(std::abs(c.x() - 8000000) < 1e-3);
    }

    void zoomOutStopsAtMinimum()
    {
        CanvasViewTransform v = view(800, 600);
        for (int i = 0; i < 200; ++i)
            v.zoomOut();
        QCOMPARE(v.scale(), 1e-5);
    }

    void clampScaleHandlesNonFinite()
    {
        QCOMPARE(CanvasViewTransform::clampScale(std::numeric_limits<double>::quiet_NaN(), QPointF()), 1e9);
        QCOMPARE(CanvasViewTransform::clampScale(1e-9, QPointF()), 1e-5);
        QCOMPARE(CanvasViewTransform::maxScaleFor(QPointF(std::numeric_limits<double>::infinity(), 0)), 1e9);
    }

    void centerOnWorldPointRespectsOcclusion_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("expectedX");
        QTest::newRow("wide") << 1000.0 << 650.0;       // 500 + 300/2
        QTest::newRow("narrow") << 350.0 << 175.0 + 115; // occlusion limited to 230
    }
    void centerOnWorldPointRespectsOcclusion()
    {
        QFETCH(double, width);
        QFETCH(double, expectedX);
        CanvasViewTransform v = view(width, 400);
        v.setOcclusionLeft(300);
        v.centerOnWorldPoint(QPointF(100, 200));
        const QPointF s = v.worldToScreen(QPointF(100, 200));
        QCOMPARE(s.x(), expectedX);
        QCOMPARE(s.y(), 200.0);
        // viewCenterWorld ignores the occlusion, so it is not the centred point.
        QVERIFY(v.viewCenterWorld() != QPointF(100, 200));
    }

    void negativeOcclusionStoredAsZero()
    {
        CanvasViewTransform v = view(800, 600);
        v.setOcclusionLeft(-40);
        QCOMPARE(v.occlusionLeft(), 0);
    }

    void setViewStateRejectsNonFinite()
    {
        CanvasViewTransform v = view(800, 600);
        QVERIFY(!v.setViewState(QPointF(1, 2), std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(!v.setViewState(QPointF(std::numeric_limits<double>::infinity(), 2), 3));
        QCOMPARE(v.scale(), 1.0);
        QVERIFY(!v.viewStateRestored());
        QVERIFY(v.setViewState(QPointF(10, 20), 4));
        QVERIFY(v.viewStateRestored());
        QCOMPARE(v.viewCenterWorld(), QPointF(10, 20));
        v.resize(QSizeF(900, 600));
        QVERIFY(!v.viewStateRestored());
    }

    void fitExtentOfSinglePointIsUnitSquare()
    {
        CanvasViewTransform v = view(800, 600);
        v.fitExtent(5, 5, 5, 5);
        QCOMPARE(v.scale(), std::min(600 / 1.2, 800 / 1.2));
        QCOMPARE(v.worldToScreen(QPointF(5, 5)), QPointF(400, 300));
    }

    void visibleWorldRectIsNormalised()
    {
        CanvasViewTransform v = view(200, 100);
        v.setViewState(QPointF(0, 0), 2);
        QCOMPARE(v.visibleWorldRect(), QRectF(-50, -25, 100, 50));
    }

    void wheelKeepsCursorPoint()
    {
        CanvasViewTransform v = view(800, 600);
        const QPointF cursor(123, 456);
        const QPointF before = v.screenToWorld(cursor);
        v.wheelZoom(120, cursor);
        QCOMPARE(v.scale(), 1.32);
        const QPointF after = v.screenToWorld(cursor);
        QVERIFY(std::abs(after.x() - before.x()) < 1e-9);
        QVERIFY(std::abs(after.y() - before.y()) < 1e-9);
    }

    void orthoConstraint_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("horizontal") << QPointF(5, 1) << QPointF(5, 0);
        QTest::newRow("vertical") << QPointF(1, 5) << QPointF(0, 5);
        QTest::newRow("tieKeepsHorizontal") << QPointF(3, 3) << QPointF(3, 0);
    }
    void orthoConstraint()
    {
        QFETCH(QPointF, p);
        QFETCH(QPointF, expected);
        QCOMPARE(Corva::applyOrthoConstraint(p, QPointF(0, 0)), expected);
    }
};

QTEST_GUILESS_MAIN(TestCanvasViewTransform)
#include "tst_canvasviewtransform.moc"
