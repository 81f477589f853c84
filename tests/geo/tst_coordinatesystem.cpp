#include "geo/coordinatesystem.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Corva;
namespace CS = Corva::CoordinateSystem;

class TestCoordinateSystem : public QObject
{
    Q_OBJECT

private slots:
    void ellipsoidConstants_data();
    void ellipsoidConstants();
    void wgs84ToPsad56WorkedPoint();
    void psad56RoundTrip_data();
    void psad56RoundTrip();
    void utmRoundTrip_data();
    void utmRoundTrip();
    void latitudeZeroIsNorthern();
    void hemisphereLetterCase_data();
    void hemisphereLetterCase();
    void invalidInputGivesZeros_data();
    void invalidInputGivesZeros();
    void utmTmParams_data();
    void utmTmParams();
    void centralMeridianExact();
    void genericTmMatchesUtm();
    void cartesianRoundTrip();
};

void TestCoordinateSystem::ellipsoidConstants_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("invF");
    QTest::newRow("wgs84") << 0 << 6378137.0 << 298.257223563;
    QTest::newRow("grs80") << 1 << 6378137.0 << 298.257222101;
    QTest::newRow("grs67") << 2 << 6378160.0 << 298.247167427;
    QTest::newRow("intl1924") << 3 << 6378388.0 << 297.0;
    QTest::newRow("clarke1866") << 4 << 6378206.4 << 294.9786982;
}

void TestCoordinateSystem::ellipsoidConstants()
{
    QFETCH(int, which);
    QFETCH(double, a);
    QFETCH(double, invF);
    const Ellipsoid* e = nullptr;
    switch (which) {
    case 0:
        e = &CS::wgs84Ellipsoid();
        break;
    case 1:
        e = &CS::grs80Ellipsoid();
        break;
    case 2:
        e = &CS::grs67Ellipsoid();
        break;
    case 3:
        e = &CS::intl1924Ellipsoid();
        break;
    default:
        e = &CS::clarke1866Ellipsoid();
        break;
    }
    QCOMPARE(e->a, a);
    QCOMPARE(e->f, 1.0 / invF);
}

void TestCoordinateSystem::wgs84ToPsad56WorkedPoint()
{
    double e = 0, n = 0;
    CS::transformWGS84toPSAD56(300000.0, 8600000.0, 18, 'S', e, n);
    QVERIFY2(std::abs(e - 300221.157) < 0.0005, qPrintable(QString::number(e, 'f', 4)));
    QVERIFY2(std::abs(n - 8600367.564) < 0.0005, qPrintable(QString::number(n, 'f', 4)));
    double be = 0, bn = 0;
    CS::transformPSAD56toWGS84(e, n, 18, 'S', be, bn);
    QVERIFY(std::abs(be - 300000.0) < 0.0005);
    QVERIFY(std::abs(bn - 8600000.0) < 0.0005);
}

void TestCoordinateSystem::psad56RoundTrip_data()
{
    QTest::addColumn<double>("e");
    QTest::addColumn<double>("n");
    QTest::addColumn<int>("zone");
    QTest::newRow("lima-z18") << 280000.0 << 8660000.0 << 18;
    QTest::newRow("piura-z17") << 540000.0 << 9430000.0 << 17;
    QTest::newRow("puno-z19") << 390000.0 << 8250000.0 << 19;
    QTest::newRow("zone-edge") << 170000.0 << 8900000.0 << 18;
}

void TestCoordinateSystem::psad56RoundTrip()
{
    QFETCH(double, e);
    QFETCH(double, n);
    QFETCH(int, zone);
    double pe = 0, pn = 0, we = 0, wn = 0;
    CS::transformWGS84toPSAD56(e, n, zone, 'S', pe, pn);
    // The shift in Peru is a few hundred metres, never zero.
    QVERIFY(std::hypot(pe - e, pn - n) > 100.0);
    CS::transformPSAD56toWGS84(pe, pn, zone, 'S', we, wn);
    QVERIFY(std::abs(we - e) < 1e-4);
    QVERIFY(std::abs(wn - n) < 1e-4);
}

void TestCoordinateSystem::utmRoundTrip_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("zone");
    QTest::newRow("lima") << -12.0464 << -77.0428 << 18;
    QTest::newRow("cusco") << -13.5320 << -71.9675 << 19;
    QTest::newRow("tumbes") << -3.5669 << -80.4515 << 17;
    QTest::newRow("north") << 4.0 << -73.0 << 18;
    QTest::newRow("zone-edge") << -15.0 << -78.0 << 18;
}

void TestCoordinateSystem::utmRoundTrip()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, zone);
    double e = 0, n = 0, la = 0, lo = 0;
    CS::latLonToUtmWGS84(lat, lon, zone, e, n);
    CS::utmToLatLonWGS84(e, n, zone, lat < 0 ? 'S' : 'N', la, lo);
    // 1e-8 degrees is about a millimetre.
    QVERIFY2(std::abs(la - lat) < 1e-8, qPrintable(QString::number(la - lat)));
    QVERIFY2(std::abs(lo - lon) < 1e-8, qPrintable(QString::number(lo - lon)));
}

void TestCoordinateSystem::latitudeZeroIsNorthern()
{
    double e = 0, n = 0;
    CS::latLonToUtmWGS84(0.0, -75.0, 18, e, n);
    QCOMPARE(e, 500000.0);
    QCOMPARE(n, 0.0);
    CS::latLonToUtmWGS84(-0.000001, -75.0, 18, e, n);
    QVERIFY(n < 10000000.0);
    QVERIFY(n > 10000000.0 - 1.0);
}

void TestCoordinateSystem::hemisphereLetterCase_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<bool>("south");
    QTest::newRow("S") << 'S' << true;
    QTest::newRow("s-lower-is-south") << 's' << true;
    QTest::newRow("N") << 'N' << false;
    QTest::newRow("n") << 'n' << false;
    QTest::newRow("other") << 'X' << false;
}

void TestCoordinateSystem::hemisphereLetterCase()
{
    QFETCH(char, letter);
    QFETCH(bool, south);
    double lat = 0, lon = 0;
    CS::utmToLatLonWGS84(300000.0, 8600000.0, 18, letter, lat, lon);
    QCOMPARE(lat < 0, south);
    QCOMPARE(CS::utmTmParams(18, letter).falseNorthing, south ? 10000000.0 : 0.0);
}

void TestCoordinateSystem::invalidInputGivesZeros_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("zone0") << 0 << -12.0 << -75.0;
    QTest::newRow("zone61") << 61 << -12.0 << -75.0;
    QTest::newRow("nan-first") << 18 << nan << -75.0;
    QTest::newRow("nan-second") << 18 << -12.0 << nan;
}

void TestCoordinateSystem::invalidInputGivesZeros()
{
    QFETCH(int, zone);
    QFETCH(double, a);
    QFETCH(double, b);
    double x = 1, y = 1;
    CS::latLonToUtmWGS84(a, b, zone, x, y);
    QCOMPARE(x, 0.0);
    QCOMPARE(y, 0.0);
    x = 1;
    y = 1;
    CS::utmToLatLonWGS84(std::isnan(a) ? a : 300000.0, std::isnan(b) ? b : 8600000.0, zone, 'S', x,
                         y);
    QCOMPARE(x, 0.0);
    QCOMPARE(y, 0.0);
}

void TestCoordinateSystem::utmTmParams_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<char>("h");
    QTest::addColumn<double>("lon0");
    QTest::addColumn<double>("fn");
    QTest::newRow("18S") << 18 << 'S' << -75.0 << 10000000.0;
    QTest::newRow("17N") << 17 << 'N' << -81.0 << 0.0;
}

void TestCoordinateSystem::utmTmParams()
{
    QFETCH(int, zone);
    QFETCH(char, h);
    QFETCH(double, lon0);
    QFETCH(double, fn);
    const TmParams p = CS::utmTmParams(zone, h);
    QCOMPARE(p.latitudeOfOrigin, 0.0);
    QCOMPARE(p.centralMeridian, lon0);
    QCOMPARE(p.scaleFactor, 0.9996);
    QCOMPARE(p.falseEasting, 500000.0);
    QCOMPARE(p.falseNorthing, fn);
}

void TestCoordinateSystem::centralMeridianExact()
{
    double lat = 0, lon = 0;
    CS::utmToLatLonWGS84(500000.0, 8600000.0, 18, 'S', lat, lon);
    QCOMPARE(lon, -75.0);
    CS::utmToLatLonPSAD56(500000.0, 9000000.0, 17, 'S', lat, lon);
    QCOMPARE(lon, -81.0);
}

void TestCoordinateSystem::genericTmMatchesUtm()
{
    const TmParams p = CS::utmTmParams(18, 'S');
    double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
    CS::latLonToUtmWGS84(-12.5, -76.3, 18, e1, n1);
    CS::latLonToTm(-12.5, -76.3, p, CS::wgs84Ellipsoid(), e2, n2);
    QVERIFY(std::abs(e1 - e2) < 1e-6);
    QVERIFY(std::abs(n1 - n2) < 1e-6);
    double lat = 0, lon = 0;
    CS::tmToLatLon(e2, n2, p, CS::wgs84Ellipsoid(), lat, lon);
    QVERIFY(std::abs(lat + 12.5) < 1e-8); // series truncation, about 1 mm
    QVERIFY(std::abs(lon + 76.3) < 1e-8);
}

void TestCoordinateSystem::cartesianRoundTrip()
{
    const Ellipsoid& e = CS::intl1924Ellipsoid();
    double x = 0, y = 0, z = 0, lat = 0, lon = 0, h = 0;
    CS::latLonToCartesian(-12.3, -76.8, 1234.5, e.a, e.f, x, y, z);
    CS::cartesianToLatLon(x, y, z, e.a, e.f, lat, lon, h);
    QVERIFY(std::abs(lat + 12.3) < 1e-11);
    QVERIFY(std::abs(lon + 76.8) < 1e-11);
    QVERIFY(std::abs(h - 1234.5) < 1e-6);
}

QTEST_GUILESS_MAIN(TestCoordinateSystem)
#include "tst_coordinatesystem.moc"
