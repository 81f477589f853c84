#include "geo/coordinatesystem.h"
#include "geo/geodeticmeasure.h"
#include "geo/utmscalefactorcalculator.h"

#include <QtTest>

#include <proj.h>

#include <cmath>

using namespace Corva;
namespace GM = Corva::GeodeticMeasure;

namespace {

GM::Projection zone18S()
{
    return GM::utmProjection(CoordinateSystem::wgs84Ellipsoid(), 18, 'S');
}

Vertex vx(double x, double y, double bulge = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, 0.0};
    v.bulge = bulge;
    return v;
}

// Point scale factor of zone 18 S (WGS 84) at a grid position.
double scaleAt(double e, double n)
{
    return UtmScaleFactorCalculator::calculate(e, n, 0.0, CoordSystemParams()).pointScaleFactor;
}

QList<Vertex> square(double e, double n, double side)
{
    return {vx(e, n), vx(e + side, n), vx(e + side, n + side), vx(e, n + side)};
}

} // namespace

class TestGeodeticMeasure : public QObject
{
    Q_OBJECT

private slots:
    void utmProjectionHemisphere_data();
    void utmProjectionHemisphere();
    void falseOriginIsExact();
    void inverseMatchesProj_data();
    void inverseMatchesProj();
    void forwardInverseRoundTrip();
    void straightDensification_data();
    void straightDensification();
    void edgeModels();
    void halfCircleLength();
    void fullCircleArea();
    void arcsOfEveryBulge_data();
    void arcsOfEveryBulge();
    void squareAreaFollowsScale_data();
    void squareAreaFollowsScale();
    void orientationDoesNotMatter();
    void invalidProjection_data();
    void invalidProjection();
    void rounding_data();
    void rounding();
    void roundedPerimeterAddsRoundedSides();
    void ringAreaCapsDensification();
};

void TestGeodeticMeasure::utmProjectionHemisphere_data()
{
    QTest::addColumn<char>("h");
    QTest::addColumn<double>("fn");
    QTest::newRow("s-lower") << 's' << 10000000.0;
    QTest::newRow("S") << 'S' << 10000000.0;
    QTest::newRow("N") << 'N' << 0.0;
}

void TestGeodeticMeasure::utmProjectionHemisphere()
{
    QFETCH(char, h);
    QFETCH(double, fn);
    const GM::Projection p = GM::utmProjection(CoordinateSystem::wgs84Ellipsoid(), 18, h);
    QCOMPARE(p.tm.centralMeridian, -75.0);
    QCOMPARE(p.tm.falseNorthing, fn);
    QCOMPARE(p.tm.scaleFactor, 0.9996);
    QCOMPARE(p.tm.falseEasting, 500000.0);
}

void TestGeodeticMeasure::falseOriginIsExact()
{
    double lat = 1, lon = 1;
    QVERIFY(GM::gridToGeographic(zone18S(), 500000.0, 10000000.0, lat, lon));
    QCOMPARE(lat, 0.0);
    QCOMPARE(lon, -75.0);
}

void TestGeodeticMeasure::inverseMatchesProj_data()
{
    QTest::addColumn<double>("e");
    QTest::addColumn<double>("n");
    QTest::newRow("lima") << 280000.0 << 8660000.0;
    QTest::newRow("zone-edge-west") << 166000.0 << 8400000.0;
    QTest::newRow("far-east") << 834000.0 << 9990000.0;
    QTest::newRow("south") << 420000.0 << 7900000.0;
}

void TestGeodeticMeasure::inverseMatchesProj()
{
    // PROJ's UTM is an independent implementation of the exact transverse Mercator.
    QFETCH(double, e);
    QFETCH(double, n);
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = proj_create(ctx, "+proj=utm +zone=18 +south +ellps=WGS84");
    QVERIFY(pj);
    const PJ_COORD in = proj_coord(e, n, 0, 0);
    const PJ_COORD out = proj_trans(pj, PJ_INV, in);
    const double refLon = proj_todeg(out.lp.lam);
    const double refLat = proj_todeg(out.lp.phi);
    proj_destroy(pj);
    proj_context_destroy(ctx);
    double lat = 0, lon = 0;
    QVERIFY(GM::gridToGeographic(zone18S(), e, n, lat, lon));
    // 1e-10° is about 10 µm.
    QVERIFY2(std::abs(lat - refLat) < 1e-10, qPrintable(QString::number(lat - refLat)));
    QVERIFY2(std::abs(lon - refLon) < 1e-10, qPrintable(QString::number(lon - refLon)));
}

void TestGeodeticMeasure::forwardInverseRoundTrip()
{
    GM::Projection p;
    p.ellipsoid = CoordinateSystem::grs80Ellipsoid();
    p.tm = TmParams{4.0, -73.0, 0.9992, 5000000.0, 2000000.0};
    double e = 0, n = 0, lat = 0, lon = 0;
    QVERIFY(GM::geographicToGrid(p, 4.0, -73.0, e, n));
    QVERIFY(std::abs(e - 5000000.0) < 1e-6);
    QVERIFY(std::abs(n - 2000000.0) < 1e-6);
    QVERIFY(GM::geographicToGrid(p, 6.25, -75.6, e, n));
    QVERIFY(GM::gridToGeographic(p, e, n, lat, lon));
    QVERIFY(std::abs(lat - 6.25) < 1e-11);
    QVERIFY(std::abs(lon + 75.6) < 1e-11);
}

void TestGeodeticMeasure::straightDensification_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("points");
    QTest::newRow("120m-shape") << 120.0 << 1 << 3;
    QTest::newRow("50m-not-densified") << 50.0 << 1 << 1;
    QTest::newRow("50.001m") << 50.001 << 1 << 2;
    QTest::newRow("120m-geodesic") << 120.0 << 0 << 1;
}

void TestGeodeticMeasure::straightDensification()
{
    QFETCH(double, length);
    QFETCH(int, model);
    QFETCH(int, points);
    const Vec3 a{300000.0, 8600000.0, 5.0};
    const Vec3 b{300000.0 + length, 8600000.0, 7.0};
    const QList<Vec3> pts = GM::densifiedSegment(a, b, 0.0, static_cast<GM::EdgeModel>(model));
    QCOMPARE(pts.size(), points);
    QCOMPARE(pts.last(), b);
    if (points == 3) {
        QCOMPARE(pts.at(0).x, 300040.0);
        QCOMPARE(pts.at(1).x, 300080.0);
        QCOMPARE(pts.at(0).z, 0.0);
    }
}

void TestGeodeticMeasure::edgeModels()
{
    const Vec3 a{250000.0, 8500000.0, 0.0};
    const Vec3 b{262000.0, 8509000.0, 0.0};
    const double direct = GM::geodesicDistance(zone18S(), a, b);
    const double between =
        GM::segmentLength(zone18S(), a, b, 0.0, GM::EdgeModel::GeodesicBetweenVertices);
    const double shape = GM::segmentLength(zone18S(), a, b, 0.0, GM::EdgeModel::ShapePreserving);
    QCOMPARE(between, direct);
    QVERIFY(shape >= direct);
    QVERIFY(shape - direct < 0.01);
    // The grid length over the scale factor at the middle.
    const double grid = std::hypot(b.x - a.x, b.y - a.y);
    QVERIFY(std::abs(direct - grid / scaleAt(256000.0, 8504500.0)) < 0.01);
}

void TestGeodeticMeasure::halfCircleLength()
{
    const double c = 100.0;
    const Vec3 a{350000.0, 8650000.0, 0.0};
    const Vec3 b{350000.0 + c, 8650000.0, 0.0};
    const QList<Vec3> pts = GM::densifiedSegment(a, b, 1.0, GM::EdgeModel::ShapePreserving);
    QVERIFY(pts.size() >= 2);
    const double len = GM::segmentLength(zone18S(), a, b, 1.0);
    const double gridArc = M_PI * c / 2.0;
    const double k = scaleAt(350050.0, 8650000.0);
    QVERIFY2(std::abs(len - gridArc / k) < 1e-4, qPrintable(QString::number(len - gridArc / k)));
}

void TestGeodeticMeasure::fullCircleArea()
{
    const double c = 80.0;
    const QList<Vertex> circle{vx(400000.0, 8700000.0, 1.0), vx(400000.0 + c, 8700000.0, 1.0)};
    const double k = scaleAt(400040.0, 8700000.0);
    const double expected = M_PI * (c / 2.0) * (c / 2.0) / (k * k);
    const double area = GM::ringArea(zone18S(), circle);
    QVERIFY2(std::abs(area - expected) < 1e-3, qPrintable(QString::number(area - expected)));
    const QList<Vertex> flat{vx(400000.0, 8700000.0), vx(400000.0 + c, 8700000.0)};
    QCOMPARE(GM::ringArea(zone18S(), flat), 0.0);
}

void TestGeodeticMeasure::arcsOfEveryBulge_data()
{
    // Minor and major arcs turning either way: the centre lies on the left of the chord for
    // 0 < bulge ≤ 1 and for bulge < −1, on the right otherwise; a centre on the wrong side
    // puts the densified points on another circle.
    QTest::addColumn<double>("bulge");
    QTest::newRow("shallow-left-turn") << 0.25;
    QTest::newRow("shallow-right-turn") << -0.6;
    QTest::newRow("half-circle") << 1.0;
    QTest::newRow("major-arc") << 2.0;
    QTest::newRow("major-arc-clockwise") << -3.0;
}

void TestGeodeticMeasure::arcsOfEveryBulge()
{
    QFETCH(double, bulge);
    const double c = 100.0;
    const double x0 = 420000.0;
    const double y0 = 8640000.0;
    const double theta = std::abs(4.0 * std::atan(bulge));
    const double r = c / (2.0 * std::sin(theta / 2.0));
    // The arc's middle lies |bulge|·c/2 off the chord, to the right for a positive bulge.
    const double midY = y0 - (bulge > 0 ? 1.0 : -1.0) * std::abs(bulge) * c / 2.0;
    const double k = scaleAt(x0 + c / 2.0, (y0 + midY) / 2.0);

    const QList<Vertex> ring{vx(x0, y0, bulge), vx(x0 + c, y0)};
    const double len = GM::segmentLength(zone18S(), ring[0].pos, ring[1].pos, bulge);
    const double expectedLen = r * theta / k;
    QVERIFY2(std::abs(len - expectedLen) < 2e-6 * expectedLen,
             qPrintable(QString::number(len - expectedLen)));

    const QList<Vec3> pts =
        GM::densifiedSegment(ring[0].pos, ring[1].pos, bulge, GM::EdgeModel::ShapePreserving);
    QCOMPARE(pts.last(), ring[1].pos);
    for (const Vec3& q : pts) {
        // Every densified point lies on the arc's circle, on the bulge's side of the chord.
        const double cx = x0 + c / 2.0;
        const double cy = midY + (bulge > 0 ? r : -r);
        QVERIFY(std::abs(std::hypot(q.x - cx, q.y - cy) - r) < 1e-6);
    }

    // The arc closed by its chord: a circular segment of area R²(θ − sin θ)/2 in the grid.
    const double area = GM::ringArea(zone18S(), ring);
    const double expectedArea = r * r * (theta - std::sin(theta)) / 2.0 / (k * k);
    QVERIFY2(std::abs(area - expectedArea) < 3e-6 * expectedArea,
             qPrintable(QString::number(area - expectedArea)));
}

void TestGeodeticMeasure::squareAreaFollowsScale_data()
{
    QTest::addColumn<double>("e");
    QTest::addColumn<double>("n");
    QTest::newRow("central-meridian") << 499950.0 << 8600000.0;
    QTest::newRow("west") << 200000.0 << 8600000.0;
    QTest::newRow("east") << 780000.0 << 9100000.0;
}

void TestGeodeticMeasure::squareAreaFollowsScale()
{
    QFETCH(double, e);
    QFETCH(double, n);
    const double side = 100.0;
    const double k = scaleAt(e + side / 2, n + side / 2);
    const double expected = side * side / (k * k);
    for (auto model : {GM::EdgeModel::ShapePreserving, GM::EdgeModel::GeodesicBetweenVertices}) {
        const double area = GM::ringArea(zone18S(), square(e, n, side), model);
        QVERIFY2(std::abs(area - expected) < 1e-4, qPrintable(QString::number(area - expected)));
    }
    const double per = GM::ringPerimeter(zone18S(), square(e, n, side));
    QVERIFY(std::abs(per - 4 * side / k) < 1e-5);
}

void TestGeodeticMeasure::orientationDoesNotMatter()
{
    QList<Vertex> ring{vx(300000, 8600000, 0.3), vx(300400, 8600050), vx(300350, 8600420, -0.2),
                       vx(299980, 8600300)};
    QList<Vertex> reversed;
    // The same shape clockwise: reverse the order and move each bulge to the side's new start
    // with its sign flipped.
    const int n = ring.size();
    for (int i = n - 1; i >= 0; --i) {
        Vertex v = ring.at(i);
        v.bulge = -ring.at((i - 1 + n) % n).bulge;
        reversed.append(v);
    }
    const double a1 = GM::ringArea(zone18S(), ring);
    const double a2 = GM::ringArea(zone18S(), reversed);
    QVERIFY(a1 > 0.0);
    // Arcs densified from the other end and the polygon summed in the other order differ in
    // the last digits only (about 1e-10 relative).
    QVERIFY2(std::abs(a1 - a2) < 1e-9 * a1,
             qPrintable(QString::number(a1, 'f', 9) + " " + QString::number(a2, 'f', 9)));
    QVERIFY(std::abs(GM::ringPerimeter(zone18S(), ring) - GM::ringPerimeter(zone18S(), reversed)) <
            1e-6);
}

void TestGeodeticMeasure::invalidProjection_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("k0");
    QTest::addColumn<double>("lat0");
    QTest::newRow("a0") << 0.0 << 0.003 << 0.9996 << 0.0;
    QTest::newRow("f1") << 6378137.0 << 1.0 << 0.9996 << 0.0;
    QTest::newRow("k0-zero") << 6378137.0 << 0.003 << 0.0 << 0.0;
    QTest::newRow("lat0-91") << 6378137.0 << 0.003 << 0.9996 << 91.0;
}

void TestGeodeticMeasure::invalidProjection()
{
    QFETCH(double, a);
    QFETCH(double, f);
    QFETCH(double, k0);
    QFETCH(double, lat0);
    GM::Projection p = zone18S();
    p.ellipsoid = Ellipsoid{a, f};
    p.tm.scaleFactor = k0;
    p.tm.latitudeOfOrigin = lat0;
    QVERIFY(!p.isValid());
    const QList<Vertex> sq = square(300000, 8600000, 100);
    QCOMPARE(GM::ringArea(p, sq), 0.0);
    QCOMPARE(GM::ringPerimeter(p, sq), 0.0);
    QCOMPARE(GM::segmentLength(p, sq[0].pos, sq[1].pos, 0.0), 0.0);
    double lat = 7, lon = 7;
    QVERIFY(!GM::gridToGeographic(p, 300000, 8600000, lat, lon));
    QCOMPARE(lat, 7.0);
}

void TestGeodeticMeasure::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("tie-to-even-0.125") << 0.125 << 2 << 0.12;
    QTest::newRow("tie-to-even-2.005") << 2.005 << 2 << 2.0;
    QTest::newRow("tie-up-0.375") << 0.375 << 2 << 0.38;
    QTest::newRow("negative-decimals-whole") << 12.5 << -3 << 12.0;
    QTest::newRow("negative-decimals-13.5") << 13.5 << -1 << 14.0;
    QTest::newRow("400-decimals-unchanged") << 1.23456789 << 400 << 1.23456789;
    QTest::newRow("inf-unchanged") << qInf() << 2 << qInf();
}

void TestGeodeticMeasure::rounding()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(GM::roundToDecimals(value, decimals), expected);
}

void TestGeodeticMeasure::roundedPerimeterAddsRoundedSides()
{
    const QList<Vertex> sq = square(300000, 8600000, 100.0);
    double sum = 0.0;
    for (int i = 0; i < 4; ++i)
        sum += GM::roundedSegmentLength(zone18S(), sq[i].pos, sq[(i + 1) % 4].pos, 0.0, 1);
    QCOMPARE(GM::roundedRingPerimeter(zone18S(), sq, 1), sum);
    QVERIFY(std::abs(sum - GM::ringPerimeter(zone18S(), sq)) > 1e-6);
}

void TestGeodeticMeasure::ringAreaCapsDensification()
{
    // Coordinates off by a unit: sides of 8,000 km ask for 160,000 points each under the
    // shape-preserving model; fourteen of them exceed the per-ring cap and the area is 0
    // instead of a multi-million point polygon. The same ring without densification measures.
    QList<Vertex> ring;
    for (int i = 0; i < 14; ++i)
        ring.append(vx(400000.0 + i * 1000.0, i % 2 ? 9000000.0 : 1000000.0));
    QVERIFY(GM::ringArea(zone18S(), ring, GM::EdgeModel::GeodesicBetweenVertices) > 0.0);
    QCOMPARE(GM::ringArea(zone18S(), ring, GM::EdgeModel::ShapePreserving), 0.0);
}

QTEST_GUILESS_MAIN(TestGeodeticMeasure)
#include "tst_geodeticmeasure.moc"
