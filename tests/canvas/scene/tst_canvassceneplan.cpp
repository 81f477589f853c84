#include "canvas/canvassceneplan.h"
#include "model/entities/linedata.h"

#include <QTest>

using namespace Corva;

class TestCanvasScenePlan : public QObject
{
    Q_OBJECT

    static SceneCacheKey cacheAt(const QPointF& pan, double dpr = 1.0)
    {
        SceneCacheKey k;
        k.valid = true;
        k.size = QSize(800, 600);
        k.dpr = dpr;
        k.pan = pan;
        k.scale = 2.0;
        return k;
    }
    static IncrementalSceneContent lotsOnly()
    {
        IncrementalSceneContent c;
        c.lotCount = 10;
        return c;
    }

private slots:
    void requestsFullWinsOverOverlay()
    {
        SceneRepaintRequests r;
        r.take(); // the first frame's full rebuild
        r.requestFull();
        r.requestOverlay();
        auto t = r.take();
        QVERIFY(t.full);
        QVERIFY(!t.overlay);
    }

    void overlayIgnoredAfterPanRequest()
    {
        SceneRepaintRequests r;
        r.take();
        r.requestPanOnly();
        r.requestOverlay();
        auto t = r.take();
        QVERIFY(t.pan);
        QVERIFY(!t.overlay);
        // Taking clears all three.
        t = r.take();
        QVERIFY(!t.full && !t.pan && !t.overlay);
    }

    void newCanvasRebuildsFirstFrame()
    {
        SceneRepaintRequests r;
        QVERIFY(r.take().full);
    }

    void frameDecision_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<bool>("pan");
        QTest::addColumn<QPointF>("viewPan");
        QTest::addColumn<int>("expected");
        const QPointF same(10, 20);
        QTest::newRow("overlayKeeps") << false << true << false << same << int(SceneFrameAction::Keep);
        QTest::newRow("overlayAfterViewChangeRebuilds") << false << true << false << QPointF(11, 20) << int(SceneFrameAction::Rebuild);
        QTest::newRow("panShifts") << false << false << true << QPointF(13, 20) << int(SceneFrameAction::Incremental);
        QTest::newRow("fullRebuilds") << true << false << false << same << int(SceneFrameAction::Rebuild);
        QTest::newRow("unrequestedPaintKeeps") << false << false << false << same << int(SceneFrameAction::Keep);
        QTest::newRow("unrequestedPaintAfterPanRebuilds") << false << false << false << QPointF(10.5, 20) << int(SceneFrameAction::Rebuild);
    }
    void frameDecision()
    {
        QFETCH(bool, full);
        QFETCH(bool, overlay);
        QFETCH(bool, pan);
        QFETCH(QPointF, viewPan);
        QFETCH(int, expected);
        SceneFrameInputs in;
        in.requests = {full, overlay, pan};
        in.cache = cacheAt(QPointF(10, 20));
        in.widgetSize = QSize(800, 600);
        in.pan = viewPan;
        in.scale = 2.0;
        QCOMPARE(int(decideSceneFrame(in)), expected);
    }

    void unrequestedPaintRebuildsWhenReuseSwitchedOff()
    {
        SceneFrameInputs in;
        in.cache = cacheAt(QPointF(10, 20));
        in.widgetSize = QSize(800, 600);
        in.pan = QPointF(10, 20);
        in.scale = 2.0;
        in.externalPaintReuseEnabled = false;
        QCOMPARE(decideSceneFrame(in), SceneFrameAction::Rebuild);
    }

    void panCoordinateEquality()
    {
        QVERIFY(scenePanCoordinateEqual(0.0, 1e-13));
        QVERIFY(!scenePanCoordinateEqual(0.0, 1e-11));
        QVERIFY(scenePanCoordinateEqual(1e6, 1e6 * (1 + 1e-13)));
        QVERIFY(!scenePanCoordinateEqual(1e6, 1e6 + 1e-3));
    }

    void quantizedPanAtRatioOneAndAHalf()
    {
        PanQuantizer q;
        // Step 2 px (3 device pixels); (1, 0) rounds half away from zero to 2 and carries −1.
        QCOMPARE(q.quantize(QPointF(1, 0), 1.5), QPointF(2, 0));
        QCOMPARE(q.residual(), QPointF(-1, 0));
        QCOMPARE(q.quantize(QPointF(1, 0), 1.5), QPointF(0, 0));
        QCOMPARE(q.residual(), QPointF(0, 0));
    }

    void devicePixelSteps_data()
    {
        QTest::addColumn<double>("dpr");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("small");
        QTest::newRow("one") << 1.0 << 1 << true;
        QTest::newRow("two") << 2.0 << 1 << true;
        QTest::newRow("oneAndHalf") << 1.5 << 2 << true;
        QTest::newRow("oneAndQuarter") << 1.25 << 4 << true;
        QTest::newRow("irrational") << 1.3333333 << 1 << false;
    }
    void devicePixelSteps()
    {
        QFETCH(double, dpr);
        QFETCH(int, step);
        QFETCH(bool, small);
        QCOMPARE(wholeDevicePixelStep(dpr), step);
        QCOMPARE(dprHasSmallDenominator(dpr), small);
    }

    void panByThreeAtRatioTwoRepaintsLeftStrip()
    {
        const auto plan = planIncrementalSceneUpdate(cacheAt(QPointF(0, 0), 2.0), QSize(800, 600), 2.0,
                                                     QPointF(3, 0), 2.0, false, false, lotsOnly());
        QVERIFY(plan.possible);
        QCOMPARE(plan.dx, 3);
        QCOMPARE(plan.exposed.size(), 1);
        QCOMPARE(plan.exposed.first(), QRect(QPoint(0, 0), QPoint(26, 599)));
    }

    void negativePansRepaintFarEdges()
    {
        const auto plan = planIncrementalSceneUpdate(cacheAt(QPointF(0, 0)), QSize(800, 600), 1.0,
                                                     QPointF(-5, -7), 2.0, false, false, lotsOnly());
        QVERIFY(plan.possible);
        QCOMPARE(plan.exposed.size(), 2);
        QCOMPARE(plan.exposed[0], QRect(QPoint(800 - 1 - 5 - 23, 0), QPoint(799, 599)));
        QCOMPARE(plan.exposed[1], QRect(QPoint(0, 600 - 1 - 7 - 23), QPoint(799, 599)));
    }

    void incrementalRefused_data()
    {
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<int>("lots");
        QTest::addColumn<bool>("blocking");
        QTest::addColumn<bool>("baseAdmissible");
        QTest::addColumn<bool>("fullPending");
        QTest::newRow("halfPixel") << QPointF(0.5, 0) << 10 << false << true << false;
        QTest::newRow("beyondEightyPercent") << QPointF(641, 0) << 10 << false << true << false;
        QTest::newRow("lightScene") << QPointF(3, 0) << 0 << false << true << false;
        QTest::newRow("surveyPointsPresent") << QPointF(3, 0) << 10 << true << false << false;
        QTest::newRow("baseWithHatch") << QPointF(3, 0) << 10 << false << false << false;
        QTest::newRow("fullPending") << QPointF(3, 0) << 10 << false << true << true;
    }
    void incrementalRefused()
    {
        QFETCH(QPointF, pan);
        QFETCH(int, lots);
        QFETCH(bool, blocking);
        QFETCH(bool, baseAdmissible);
        QFETCH(bool, fullPending);
        IncrementalSceneContent c;
        c.lotCount = lots;
        c.blockingContent = blocking;
        c.baseGeometriesPanAdmissible = baseAdmissible;
        const auto plan = planIncrementalSceneUpdate(cacheAt(QPointF(0, 0)), QSize(800, 600), 1.0, pan,
                                                     2.0, fullPending, false, c);
        QVERIFY(!plan.possible);
    }

    void noMovementIsNothingToDo()
    {
        const auto plan = planIncrementalSceneUpdate(cacheAt(QPointF(4, 4)), QSize(800, 600), 1.0,
                                                     QPointF(4, 4), 2.0, false, false, lotsOnly());
        QVERIFY(plan.possible);
        QVERIFY(plan.nothingToDo);
    }

    void panAdmissibility()
    {
        QList<LineData> lines(2);
        lines[0].entity_type = QStringLiteral(" lwpolyline ");
        lines[1].entity_type = QStringLiteral("CIRCLE");
        QVERIFY(baseGeometriesPanAdmissible(&lines, panAdmittedBaseTypes(true)));
        QVERIFY(!baseGeometriesPanAdmissible(&lines, panAdmittedBaseTypes(false)));
        lines[1].entity_type = QStringLiteral("POINT");
        QVERIFY(!baseGeometriesPanAdmissible(&lines, panAdmittedBaseTypes(true)));
        lines[1].entity_type.clear();
        QVERIFY(baseGeometriesPanAdmissible(&lines, panAdmittedBaseTypes(true)));
        lines[1].hatch.insert(QStringLiteral("pattern"), QStringLiteral("ANSI31"));
        QVERIFY(!baseGeometriesPanAdmissible(&lines, panAdmittedBaseTypes(true)));
        lines[1].hatch = {};
        lines[1].name_callout.show = true;
        QVERIFY(!baseGeometriesPanAdmissible(&lines, panAdmittedBaseTypes(true)));
        QVERIFY(baseGeometriesPanAdmissible(nullptr, panAdmittedBaseTypes(true)));
    }

    void lotBands()
    {
        LotBandInputs in;
        in.lotCount = 64;
        in.idealThreadCount = 4;
        QVERIFY(lotBandsCandidate(in));
        in.lotCount = 63;
        QVERIFY(!lotBandsCandidate(in));
        in.lotCount = 64;
        in.labelSpritesReusable = true;
        QVERIFY(!lotBandsCandidate(in));
        in.labelSpritesReusable = false;
        in.idealThreadCount = 1;
        QVERIFY(!lotBandsCandidate(in));
        in.idealThreadCount = 4;
        in.dpr = 1.3333333;
        QVERIFY(!lotBandsCandidate(in));
    }

    void passOrder()
    {
        ScenePassConditions c;
        QList<ScenePass> order = scenePassOrder(c);
        QCOMPARE(order.first(), ScenePass::Orthomosaics);
        QVERIFY(!order.contains(ScenePass::Grid));
        QVERIFY(!order.contains(ScenePass::RoadCrossSectionGeometry));
        QVERIFY(order.indexOf(ScenePass::BaseGeometries) < order.indexOf(ScenePass::Lots));
        QCOMPARE(order.last(), ScenePass::ReferencePoints);

        c.hasRoadCrossSections = true;
        c.gridShown = true;
        c.basemapDrawable = true;
        order = scenePassOrder(c);
        QCOMPARE(order.first(), ScenePass::SatelliteTiles);
        // Road cross-sections are drawn over the lots, before the block labels.
        QCOMPARE(order.indexOf(ScenePass::RoadCrossSectionGeometry), order.indexOf(ScenePass::Lots) + 1);
        QCOMPARE(order.indexOf(ScenePass::Grid), order.indexOf(ScenePass::PointClouds) + 1);

        c.captureMode = VisualCaptureLayerMode::Orthomosaics;
        QCOMPARE(scenePassOrder(c), QList<ScenePass>{ScenePass::Orthomosaics});
        c.captureMode = VisualCaptureLayerMode::AllMapLayers;
        QCOMPARE(scenePassOrder(c), (QList<ScenePass>{ScenePass::SatelliteTiles, ScenePass::Orthomosaics,
                                                      ScenePass::ExternalMapLayers}));
    }
};

QTEST_GUILESS_MAIN(TestCanvasScenePlan)
#include "tst_canvassceneplan.moc"
