#include "canvas/drawingcanvas.h"
#include "canvas/maps/canvasmapstate.h"
#include "geo/coordinatetransformer.h"
#include "geo/projectedcrstransformservice.h"
#include "model/lot/lot.h"

#include "../common/canvasfixtures.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva;

namespace {

CoordSystemParams utm(int zone, QChar hemisphere = QLatin1Char('S'), Datum datum = Datum::WGS84)
{
    CoordSystemParams p;
    p.zone = zone;
    p.hemisphere = hemisphere;
    p.datum = datum;
    return p;
}

} // namespace

class TestCanvasMapState : public QObject
{
    Q_OBJECT

private slots:
    void aiAreaKeepsPreviousOnDegenerate()
    {
        DrawingCanvas canvas;
        canvas.setAiAnalysisArea(QRectF(QPointF(10, 10), QPointF(0, 0)));
        QCOMPARE(canvas.aiAnalysisArea(), QRectF(0, 0, 10, 10));
        canvas.setAiAnalysisArea(QRectF(5, 5, 0, 20));
        QCOMPARE(canvas.aiAnalysisArea(), QRectF(0, 0, 10, 10));
        canvas.clearAiAnalysisArea();
        QCOMPARE(canvas.aiAnalysisArea(), QRectF());
    }

    void contourArea_data()
    {
        QTest::addColumn<QPolygonF>("given");
        QTest::addColumn<int>("stored");
        QTest::newRow("closedRingOfFive") << QPolygonF({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}) << 4;
        QTest::newRow("openTriangle") << QPolygonF({{0, 0}, {10, 0}, {10, 10}}) << 3;
        QTest::newRow("twoPointsClear") << QPolygonF({{0, 0}, {10, 0}}) << 0;
    }
    void contourArea()
    {
        QFETCH(QPolygonF, given);
        QFETCH(int, stored);
        QPolygonF area({{1, 1}, {2, 1}, {2, 2}});
        QVERIFY(storeTerrainContourArea(area, given));
        QCOMPARE(area.size(), stored);
        QPolygonF empty;
        QCOMPARE(storeTerrainContourArea(empty, QPolygonF({{0, 0}})), false);
    }

    void labelGuideCleaning()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QCOMPARE(cleanedContourLabelGuide({{0, 0}, {0, 0}, {nan, 1}}).size(), 1);
        QCOMPARE(cleanedContourLabelGuide({{0, 0}, {nan, 1}, {0, 1e-10}, {3, 4}}), QPolygonF({{0, 0}, {3, 4}}));
    }

    void gnssTrail()
    {
        GnssLiveMarker m;
        QVERIFY(!m.set(QPointF(std::numeric_limits<double>::infinity(), 0), 1, false));
        QVERIFY(!m.visible);
        QVERIFY(m.setTrailEnabled(true));
        QVERIFY(m.set(QPointF(0, 0), 0.5, true));
        QVERIFY(m.set(QPointF(0.01, 0), 0.5, true));
        QCOMPARE(m.trail.size(), 1);
        QCOMPARE(m.position, QPointF(0.01, 0));
        for (int i = 1; i < GnssLiveMarker::kTrailLimit; ++i)
            m.set(QPointF(i * 0.03, 0), 0.5, true);
        QCOMPARE(m.trail.size(), 4096);
        m.set(QPointF(4096 * 0.03, 0), 0.5, true);  // the 4097th accepted point
        QCOMPARE(m.trail.size(), 3585);
        QCOMPARE(m.trail.first(), QPointF(512 * 0.03, 0));
        QVERIFY(m.setTrailEnabled(false));
        QVERIFY(m.trail.isEmpty());
        QVERIFY(m.hide());
        QVERIFY(!m.hide());
    }

    void gnssFollow_data()
    {
        QTest::addColumn<double>("fractionX");
        QTest::addColumn<bool>("moved");
        QTest::newRow("inside30") << 0.3 << false;
        QTest::newRow("outside10") << 0.1 << true;
        QTest::newRow("outsideRight95") << 0.95 << true;
    }
    void gnssFollow()
    {
        QFETCH(double, fractionX);
        QFETCH(bool, moved);
        DrawingCanvas canvas;
        canvas.resize(800, 600);
        canvas.setViewState(QPointF(500000, 8600000), 2.0);
        const double scale = canvas.viewScale();
        const QPointF position = canvas.screenToWorld(QPointF(800 * fractionX, 300));
        const QPointF before = canvas.viewPan();
        QCOMPARE(canvas.gnssFollowRecenter(position), moved);
        QCOMPARE(canvas.viewScale(), scale);
        if (moved) {
            const QPointF s = canvas.worldToScreen(position);
            QVERIFY(std::abs(s.x() - 400) < 1e-6 && std::abs(s.y() - 300) < 1e-6);
        } else {
            QCOMPARE(canvas.viewPan(), before);
        }
        QVERIFY(!canvas.gnssFollowRecenter(QPointF(std::numeric_limits<double>::quiet_NaN(), 0)));
    }

    // Switching the basemap on in an empty zone-18 S WGS 84 project frames Peru around Lima.
    void basemapHomeView()
    {
        DrawingCanvas canvas;
        canvas.resize(800, 600);
        canvas.setProjectCoordinateSystem(utm(18));
        canvas.setShowSatelliteMap(true);
        double cx = 0, cy = 0;
        QVERIFY(ProjectedCrsTransformService::geographicToProjectUtm(utm(18), -12.0464, -77.0428, &cx, &cy));
        const QPointF centre = canvas.worldToScreen(QPointF(cx, cy));
        QVERIFY(std::abs(centre.x() - 400) < 1e-6 && std::abs(centre.y() - 300) < 1e-6);
        // Every corner of the box lies inside the widget; the farthest sits 8 % short of an edge.
        double widest = 0;
        for (const QPointF& latLon : {QPointF(-0.05, -81.5), QPointF(-0.05, -68.5), QPointF(-18.5, -81.5),
                                      QPointF(-18.5, -68.5)}) {
            double x = 0, y = 0;
            QVERIFY(ProjectedCrsTransformService::geographicToProjectUtm(utm(18), latLon.x(), latLon.y(), &x, &y));
            const QPointF s = canvas.worldToScreen(QPointF(x, y));
            QVERIFY(s.x() >= 0 && s.x() <= 800 && s.y() >= 0 && s.y() <= 600);
            widest = std::max({widest, std::abs(s.x() - 400) / 400, std::abs(s.y() - 300) / 300});
        }
        QVERIFY(std::abs(widest - 1.0 / 1.08) < 1e-9);
        // Already on: switching on again does not move the view.
        canvas.setViewState(QPointF(0, 0), 1.0);
        canvas.setShowSatelliteMap(true);
        QCOMPARE(canvas.viewScale(), 1.0);
    }

    void basemapHomeViewNotApplied_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("datum");
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("data");
        QTest::newRow("zone20") << 20 << 0 << false << false;
        QTest::newRow("psad56") << 18 << 1 << false << false;
        QTest::newRow("local") << 18 << 0 << true << false;
        QTest::newRow("dataLoaded") << 18 << 0 << false << true;
    }
    void basemapHomeViewNotApplied()
    {
        QFETCH(int, zone);
        QFETCH(int, datum);
        QFETCH(bool, local);
        QFETCH(bool, data);
        DrawingCanvas canvas;
        canvas.resize(800, 600);
        QList<Lot> lots{CanvasFixtures::squareLot(0, 0, 10)};
        if (data)
            canvas.setLots(&lots, -1);
        CoordSystemParams p = utm(zone, QLatin1Char('S'), Datum(datum));
        p.setLocal(local);
        canvas.setProjectCoordinateSystem(p);
        canvas.setViewState(QPointF(3, 4), 7.0);
        canvas.setShowSatelliteMap(true);
        QCOMPARE(canvas.viewScale(), 7.0);
        QCOMPARE(canvas.viewCenterWorld(), QPointF(3, 4));
    }

    void provider()
    {
        DrawingCanvas canvas;
        canvas.setSatelliteProvider(QStringLiteral("   "));
        QCOMPARE(canvas.satelliteProvider(), QStringLiteral("bing_aerial"));
        canvas.setSatelliteProvider(QStringLiteral(" esri_world "));
        QCOMPARE(canvas.satelliteProvider(), QStringLiteral("esri_world"));
    }

    void coordinateSystemChange_data()
    {
        QTest::addColumn<QString>("labelA");
        QTest::addColumn<QString>("labelB");
        QTest::addColumn<int>("zoneB");
        QTest::addColumn<bool>("changed");
        QTest::newRow("sameDatumWrittenTwoWays") << "WGS 84" << "wgs-84" << 18 << false;
        QTest::newRow("otherZone") << "WGS 84" << "WGS 84" << 17 << true;
        QTest::newRow("otherDatum") << "WGS 84" << "PSAD 56" << 18 << true;
    }
    void coordinateSystemChange()
    {
        QFETCH(QString, labelA);
        QFETCH(QString, labelB);
        QFETCH(int, zoneB);
        QFETCH(bool, changed);
        CoordSystemParams a = utm(18), b = utm(zoneB);
        a.datum_label = labelA;
        b.datum_label = labelB;
        QCOMPARE(coordinateSystemChanged(a, b), changed);
    }

    void geoReference()
    {
        GeographicReference ref;
        ref.zone = 17;
        ref.hemisphere = QLatin1Char('S');
        ref.datum = QStringLiteral("PSAD56");
        QCOMPARE(coordSystemParamsFor(ref).epsgCode(), 24877);
        ref.datum = QStringLiteral("psad56");
        QCOMPARE(coordSystemParamsFor(ref).datum, Datum::WGS84);
    }
};

QTEST_MAIN(TestCanvasMapState)
#include "tst_canvasmapstate.moc"
