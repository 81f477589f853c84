#include "geo/coordinatetransformer.h"
#include "geo/projectedcrstransformservice.h"

#include <QtTest>

#include <proj.h>

#include <cmath>
#include <limits>

using namespace Corva;
using Svc = Corva::ProjectedCrsTransformService;
using Level = Corva::ProjectedCrsTransformService::DatumSupportLevel;

Q_DECLARE_METATYPE(Corva::ProjectedCrsTransformService::DatumSupportLevel)

namespace {

CoordSystemParams utm(int zone, QChar h, const QString& label = QString())
{
    CoordSystemParams p;
    p.zone = zone;
    p.hemisphere = h;
    p.datum_label = label;
    return p;
}

} // namespace

class TestProjectedCrsTransform : public QObject
{
    Q_OBJECT

private slots:
    void catalogue();
    void registry();
    void workedPointWgs84();
    void supportLevels_data();
    void supportLevels();
    void roundTrip_data();
    void roundTrip();
    void ctm12Origin();
    void agreesWithProj_data();
    void agreesWithProj();
    void nationalGridsExact_data();
    void nationalGridsExact();
    void hemisphereContinuesAcrossEquator_data();
    void hemisphereContinuesAcrossEquator();
    void nonFiniteOrOutOfRangeInputFails_data();
    void nonFiniteOrOutOfRangeInputFails();
    void missingOutputsFail();
    void psadMatchesFixedShift();
    void transformer();
    void estimateUtmZone_data();
    void estimateUtmZone();
};

void TestProjectedCrsTransform::catalogue()
{
    const auto& list = Svc::projectedSystemRegistry();
    QCOMPARE(list.size(), 16);
    QCOMPARE(list.first().id, QStringLiteral("CO-CTM12"));
    QCOMPARE(list.last().id, QStringLiteral("CR-CRTM05"));
    const auto strip1 = Svc::findProjectedSystem(QStringLiteral("AR-POSGAR07-1"));
    QVERIFY(strip1);
    QCOMPARE(strip1->tm.centralMeridian, -72.0);
    QCOMPARE(strip1->tm.falseEasting, 1500000.0);
    QCOMPARE(strip1->epsgCode, QStringLiteral("5343"));
    const auto strip7 = Svc::findProjectedSystem(QStringLiteral("AR-POSGAR94-7"));
    QVERIFY(strip7);
    QCOMPARE(strip7->tm.centralMeridian, -54.0);
    QCOMPARE(strip7->tm.falseEasting, 7500000.0);
    QCOMPARE(strip7->epsgCode, QStringLiteral("22187"));
    QVERIFY(!Svc::findProjectedSystem(QStringLiteral("co-ctm12")));
    QVERIFY(!Svc::findProjectedSystem(QString()));
}

void TestProjectedCrsTransform::registry()
{
    QCOMPARE(Svc::datumRegistrySize(), 34);
    const DatumDef* psad = Svc::findDatum(QStringLiteral("PSAD56"));
    QVERIFY(psad);
    QCOMPARE(psad->tx, -279.0);
    QVERIFY(!psad->identity);
    QVERIFY(Svc::findDatum(QStringLiteral("SIRGAS2000"))->identity);
    QVERIFY(!Svc::findDatum(QStringLiteral("CLARKE1866")));
}

void TestProjectedCrsTransform::workedPointWgs84()
{
    const CoordSystemParams p = utm(18, u'S');
    double lat = 0, lon = 0;
    QVERIFY(Svc::projectUtmToGeographic(p, 300000.0, 8600000.0, &lat, &lon));
    QVERIFY2(std::abs(lat - -12.6578174) < 5e-8, qPrintable(QString::number(lat, 'f', 9)));
    QVERIFY2(std::abs(lon - -76.8415354) < 5e-8, qPrintable(QString::number(lon, 'f', 9)));
    double e = 0, n = 0;
    QVERIFY(Svc::geographicToProjectUtm(p, lat, lon, &e, &n));
    QVERIFY(std::abs(e - 300000.0) < 0.001);
    QVERIFY(std::abs(n - 8600000.0) < 0.001);
}

void TestProjectedCrsTransform::supportLevels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("system");
    QTest::addColumn<Level>("level");
    QTest::addColumn<QString>("message");
    QTest::newRow("wgs84") << ""
                           << "utm"
                           << "" << Level::Supported << "";
    QTest::newRow("sirgas") << "SIRGAS 2000"
                            << "utm"
                            << "" << Level::Supported << "";
    QTest::newRow("clarke-approx")
        << "Clarke 1866"
        << "utm"
        << "" << Level::ApproximateAsWgs84
        << "El datum Clarke 1866 no tiene parámetros de transformación a WGS 84 disponibles; el "
           "resultado se emitirá interpretando las coordenadas como WGS 84 (puede haber "
           "desplazamientos de varios metros).";
    QTest::newRow("unknown") << "Datum Lunar"
                             << "utm"
                             << "" << Level::Unsupported
                             << "El datum Datum Lunar no tiene soporte de reproyección.";
    QTest::newRow("local") << ""
                           << "local"
                           << "" << Level::Unsupported
                           << "El sistema local no tiene una transformación geográfica definida.";
    QTest::newRow("custom-known") << ""
                                  << "utm"
                                  << "CO-CTM12" << Level::Supported << "";
    QTest::newRow("custom-unknown")
        << ""
        << "utm"
        << "XX-NONE" << Level::Unsupported << "El datum WGS 84 no tiene soporte de reproyección.";
}

void TestProjectedCrsTransform::supportLevels()
{
    QFETCH(QString, label);
    QFETCH(QString, mode);
    QFETCH(QString, system);
    QFETCH(Level, level);
    QFETCH(QString, message);
    CoordSystemParams p = utm(18, u'S', label);
    p.coordinate_mode = mode;
    p.projected_system_id = system;
    QCOMPARE(Svc::supportsDatum(p), level);
    QCOMPARE(Svc::supportMessage(p), message);

    double lat = 7, lon = 7;
    Level got = Level::Supported;
    QString warning = QStringLiteral("x");
    const double e = system.isEmpty() ? 300000.0 : 5000000.0;
    const double n = system.isEmpty() ? 8600000.0 : 2000000.0;
    const bool ok = Svc::projectUtmToGeographic(p, e, n, &lat, &lon, &got, &warning);
    QCOMPARE(ok, level != Level::Unsupported);
    QCOMPARE(got, level);
    QCOMPARE(warning.isEmpty(), level != Level::ApproximateAsWgs84);
    if (!ok) {
        QCOMPARE(lat, 7.0);
        QCOMPARE(lon, 7.0);
    }
}

void TestProjectedCrsTransform::roundTrip_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("system");
    QTest::addColumn<int>("zone");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("tol");
    QTest::newRow("psad56") << "PSAD 56"
                            << "" << 18 << -12.1 << -76.9 << 1e-7;
    QTest::newRow("sirgas") << "SIRGAS 2000"
                            << "" << 18 << -12.1 << -76.9 << 2e-8;
    QTest::newRow("yacare-7param") << "Yacaré"
                                   << "" << 21 << -33.0 << -56.0 << 1e-7;
    QTest::newRow("nad27") << "NAD27"
                           << "" << 14 << 35.0 << -99.0 << 1e-7;
    QTest::newRow("ctm12") << ""
                           << "CO-CTM12" << 18 << 4.6 << -74.1 << 2e-8;
    QTest::newRow("posgar94-strip4") << ""
                                     << "AR-POSGAR94-4" << 18 << -34.6 << -63.3 << 2e-8;
    QTest::newRow("crtm05") << ""
                            << "CR-CRTM05" << 18 << 9.9 << -84.1 << 2e-8;
}

void TestProjectedCrsTransform::roundTrip()
{
    QFETCH(QString, label);
    QFETCH(QString, system);
    QFETCH(int, zone);
    QFETCH(double, lat);
    QFETCH(double, lon);
    CoordSystemParams p = utm(zone, lat < 0 ? u'S' : u'N', label);
    p.projected_system_id = system;
    double e = 0, n = 0, la = 0, lo = 0;
    QVERIFY(Svc::geographicToProjectUtm(p, lat, lon, &e, &n));
    QVERIFY(Svc::projectUtmToGeographic(p, e, n, &la, &lo));
    // Each direction sets the height to 0 on its own ellipsoid, so a shifted datum loses the
    // geoid-like height difference (tens of metres) and comes back within about 1 cm
    // (1e-7°); identity datums come back to the series' 1e-8°.
    QFETCH(double, tol);
    QVERIFY2(std::abs(la - lat) < tol, qPrintable(QString::number(la - lat)));
    QVERIFY2(std::abs(lo - lon) < tol, qPrintable(QString::number(lo - lon)));
}

void TestProjectedCrsTransform::ctm12Origin()
{
    CoordSystemParams p;
    p.projected_system_id = QStringLiteral("CO-CTM12");
    double e = 0, n = 0;
    QVERIFY(Svc::geographicToProjectUtm(p, 4.0, -73.0, &e, &n));
    QCOMPARE(e, 5000000.0);
    QCOMPARE(n, 2000000.0);
    p.projected_system_id = QStringLiteral("CO-NONE");
    QVERIFY(!Svc::geographicToProjectUtm(p, 4.0, -73.0, &e, &n));
}

void TestProjectedCrsTransform::agreesWithProj_data()
{
    // Grid point of the system and the same conversion written as a PROJ pipeline (datum
    // grid → geographic on its ellipsoid → geocentric → Helmert to WGS 84 → geographic). A
    // round trip cannot see a rotation with the wrong sign or a wrong origin latitude; an
    // independent implementation can.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("system");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QChar>("h");
    QTest::addColumn<double>("e");
    QTest::addColumn<double>("n");
    QTest::addColumn<QString>("pipeline");
    const QString toWgs = QStringLiteral(" +step +inv +proj=cart +ellps=WGS84");
    QTest::newRow("psad56-3param")
        << "PSAD 56"
        << "" << 18 << QChar(u'S') << 300000.0 << 8600000.0
        << "+proj=pipeline +step +inv +proj=utm +zone=18 +south +ellps=intl +step +proj=cart "
           "+ellps=intl +step +proj=helmert +x=-279 +y=175 +z=-379" +
               toWgs;
    QTest::newRow("yacare-7param")
        << "Yacaré"
        << "" << 21 << QChar(u'S') << 560000.0 << 6350000.0
        << "+proj=pipeline +step +inv +proj=utm +zone=21 +south +ellps=intl +step +proj=cart "
           "+ellps=intl +step +proj=helmert +x=-124.45 +y=183.74 +z=44.64 +rx=-0.4384 "
           "+ry=0.5446 +rz=-0.9706 +s=-2.1365 +convention=position_vector" +
               toWgs;
    QTest::newRow("hito-7param")
        << "Hito XVIII 1963"
        << "" << 19 << QChar(u'S') << 520000.0 << 4050000.0
        << "+proj=pipeline +step +inv +proj=utm +zone=19 +south +ellps=intl +step +proj=cart "
           "+ellps=intl +step +proj=helmert +x=18.38 +y=192.45 +z=96.82 +rx=0.056 +ry=-0.142 "
           "+rz=-0.2 +s=-0.0013 +convention=position_vector" +
               toWgs;
    QTest::newRow("sad69-grs67")
        << "SAD69"
        << "" << 23 << QChar(u'S') << 330000.0 << 7390000.0
        << "+proj=pipeline +step +inv +proj=utm +zone=23 +south +ellps=GRS67 +step +proj=cart "
           "+ellps=GRS67 +step +proj=helmert +x=-67.35 +y=3.88 +z=-38.22" +
               toWgs;
    QTest::newRow("nad27-north")
        << "NAD 27"
        << "" << 14 << QChar(u'N') << 480000.0 << 3870000.0
        << "+proj=pipeline +step +inv +proj=utm +zone=14 +ellps=clrk66 +step +proj=cart "
           "+ellps=clrk66 +step +proj=helmert +x=-8 +y=160 +z=176" +
               toWgs;
    QTest::newRow("posgar07-strip4-origin-at-pole")
        << ""
        << "AR-POSGAR07-4" << 18 << QChar(u'S') << 4400000.0 << 6170000.0
        << "+proj=pipeline +step +inv +proj=tmerc +lat_0=-90 +lon_0=-63 +k=1 +x_0=4500000 "
           "+y_0=0 +ellps=GRS80";
    QTest::newRow("ctm12-away-from-origin")
        << ""
        << "CO-CTM12" << 18 << QChar(u'S') << 4900000.0 << 2290000.0
        << "+proj=pipeline +step +inv +proj=tmerc +lat_0=4 +lon_0=-73 +k=0.9992 +x_0=5000000 "
           "+y_0=2000000 +ellps=GRS80";
    QTest::newRow("crtm05")
        << ""
        << "CR-CRTM05" << 18 << QChar(u'N') << 480000.0 << 1100000.0
        << "+proj=pipeline +step +inv +proj=tmerc +lat_0=0 +lon_0=-84 +k=0.9999 +x_0=500000 "
           "+y_0=0 +ellps=WGS84";
}

void TestProjectedCrsTransform::agreesWithProj()
{
    QFETCH(QString, label);
    QFETCH(QString, system);
    QFETCH(int, zone);
    QFETCH(QChar, h);
    QFETCH(double, e);
    QFETCH(double, n);
    QFETCH(QString, pipeline);
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = proj_create(ctx, pipeline.toUtf8().constData());
    QVERIFY(pj);
    const PJ_COORD ref = proj_trans(pj, PJ_FWD, proj_coord(e, n, 0, 0));
    // Both directions set the height to 0 on their starting ellipsoid, so the way back starts
    // from the WGS 84 position at height 0.
    const PJ_COORD back = proj_trans(pj, PJ_INV, proj_coord(ref.lp.lam, ref.lp.phi, 0, 0));
    proj_destroy(pj);
    proj_context_destroy(ctx);
    const double refLat = proj_todeg(ref.lp.phi);
    const double refLon = proj_todeg(ref.lp.lam);

    CoordSystemParams p = utm(zone, h, label);
    p.projected_system_id = system;
    double lat = 0, lon = 0;
    QVERIFY(Svc::projectUtmToGeographic(p, e, n, &lat, &lon));
    // The series of the conversion and PROJ's exact transverse Mercator agree to about 1 mm
    // (1e-8°) near the central meridian; a wrong sign of one rotation moves the point by
    // metres.
    QVERIFY2(std::abs(lat - refLat) < 2e-8, qPrintable(QString::number(lat - refLat)));
    QVERIFY2(std::abs(lon - refLon) < 2e-8, qPrintable(QString::number(lon - refLon)));

    double be = 0, bn = 0;
    QVERIFY(Svc::geographicToProjectUtm(p, refLat, refLon, &be, &bn));
    QVERIFY2(std::abs(be - back.xy.x) < 0.002, qPrintable(QString::number(be - back.xy.x)));
    QVERIFY2(std::abs(bn - back.xy.y) < 0.002, qPrintable(QString::number(bn - back.xy.y)));
}

void TestProjectedCrsTransform::nationalGridsExact_data()
{
    // Points over each country, several far from the central meridian, against the EPSG
    // definition of the grid in PROJ (whose transverse Mercator is the exact one). Snyder's
    // series was 7.2 mm off at 6° from CTM12's meridian; the exact series stays within 0.1 mm.
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("epsg");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::newRow("ctm12-origin") << "CO-CTM12"
                                  << "EPSG:9377" << 4.0 << -73.0;
    QTest::newRow("ctm12-6deg-west") << "CO-CTM12"
                                     << "EPSG:9377" << 4.0 << -79.0;
    QTest::newRow("ctm12-6deg-east") << "CO-CTM12"
                                     << "EPSG:9377" << 4.0 << -67.0;
    QTest::newRow("ctm12-tumaco") << "CO-CTM12"
                                  << "EPSG:9377" << 1.8 << -78.8;
    QTest::newRow("ctm12-puerto-carreno") << "CO-CTM12"
                                          << "EPSG:9377" << 6.19 << -67.49;
    QTest::newRow("ctm12-guajira") << "CO-CTM12"
                                   << "EPSG:9377" << 12.2 << -71.9;
    QTest::newRow("ctm12-leticia") << "CO-CTM12"
                                   << "EPSG:9377" << -4.2 << -69.94;
    QTest::newRow("ctm12-san-andres") << "CO-CTM12"
                                      << "EPSG:9377" << 12.58 << -81.7;
    QTest::newRow("posgar07-strip1-ushuaia") << "AR-POSGAR07-1"
                                             << "EPSG:5343" << -54.8 << -68.3;
    QTest::newRow("posgar07-strip4-edge") << "AR-POSGAR07-4"
                                          << "EPSG:5346" << -34.6 << -61.4;
    QTest::newRow("posgar07-strip7-misiones") << "AR-POSGAR07-7"
                                              << "EPSG:5349" << -26.0 << -53.7;
    QTest::newRow("posgar94-strip2-edge") << "AR-POSGAR94-2"
                                          << "EPSG:22182" << -31.4 << -70.6;
    QTest::newRow("crtm05-limon") << "CR-CRTM05"
                                  << "EPSG:8908" << 10.0 << -82.6;
    QTest::newRow("crtm05-guanacaste") << "CR-CRTM05"
                                       << "EPSG:8908" << 10.9 << -85.9;
}

void TestProjectedCrsTransform::nationalGridsExact()
{
    QFETCH(QString, system);
    QFETCH(QString, epsg);
    QFETCH(double, lat);
    QFETCH(double, lon);

    // The grid's own projection only: from its geographic system to the grid, axes in
    // longitude/latitude and easting/northing order.
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* crs = proj_create(ctx, epsg.toUtf8().constData());
    QVERIFY(crs);
    PJ* geographic = proj_crs_get_geodetic_crs(ctx, crs);
    QVERIFY(geographic);
    PJ* op = proj_create_crs_to_crs_from_pj(ctx, geographic, crs, nullptr, nullptr);
    QVERIFY(op);
    PJ* normalized = proj_normalize_for_visualization(ctx, op);
    QVERIFY(normalized);
    const PJ_COORD ref = proj_trans(normalized, PJ_FWD, proj_coord(lon, lat, 0, 0));
    proj_destroy(normalized);
    proj_destroy(op);
    proj_destroy(geographic);
    proj_destroy(crs);
    proj_context_destroy(ctx);
    QVERIFY(std::isfinite(ref.xy.x) && std::isfinite(ref.xy.y));

    CoordSystemParams p;
    p.projected_system_id = system;
    double e = 0, n = 0;
    QVERIFY(Svc::geographicToProjectUtm(p, lat, lon, &e, &n));
    QVERIFY2(std::abs(e - ref.xy.x) < 1e-4, qPrintable(QString::number(e - ref.xy.x, 'g', 3)));
    QVERIFY2(std::abs(n - ref.xy.y) < 1e-4, qPrintable(QString::number(n - ref.xy.y, 'g', 3)));

    double la = 0, lo = 0;
    QVERIFY(Svc::projectUtmToGeographic(p, ref.xy.x, ref.xy.y, &la, &lo));
    // Degrees to metres on the ground (a sphere of the equatorial radius is close enough for
    // a 0.1 mm tolerance).
    const double metresPerDegree = 6378137.0 * M_PI / 180.0;
    const double dNorth = (la - lat) * metresPerDegree;
    const double dEast = (lo - lon) * metresPerDegree * std::cos(lat * M_PI / 180.0);
    QVERIFY2(std::hypot(dNorth, dEast) < 1e-4,
             qPrintable(QString::number(std::hypot(dNorth, dEast), 'g', 3)));
}

void TestProjectedCrsTransform::hemisphereContinuesAcrossEquator_data()
{
    QTest::addColumn<QChar>("h");
    QTest::addColumn<double>("lat");
    QTest::newRow("south-project-north-point") << QChar(u'S') << 0.5;
    QTest::newRow("south-lowercase") << QChar(u's') << 0.5;
    QTest::newRow("north-project-south-point") << QChar(u'N') << -0.5;
}

void TestProjectedCrsTransform::hemisphereContinuesAcrossEquator()
{
    QFETCH(QChar, h);
    QFETCH(double, lat);
    const CoordSystemParams p = utm(18, h);
    double e = 0, n = 0, plainE = 0, plainN = 0;
    QVERIFY(Svc::geographicToProjectUtm(p, lat, -75.2, &e, &n));
    QVERIFY(
        Svc::geographicToProjectUtm(utm(18, lat >= 0 ? u'N' : u'S'), lat, -75.2, &plainE, &plainN));
    QCOMPARE(e, plainE);
    if (lat >= 0)
        QCOMPARE(n, plainN + 10000000.0);
    else
        QVERIFY(n < 0.0);
    double la = 0, lo = 0;
    QVERIFY(Svc::projectUtmToGeographic(p, e, n, &la, &lo));
    QVERIFY(std::abs(la - lat) < 1e-8);
}

void TestProjectedCrsTransform::nonFiniteOrOutOfRangeInputFails_data()
{
    QTest::addColumn<bool>("toGeographic");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("grid-nan-east") << true << nan << 8600000.0;
    QTest::newRow("grid-inf-north") << true << 300000.0 << inf;
    QTest::newRow("geo-nan-lat") << false << nan << -75.0;
    QTest::newRow("geo-lat-91") << false << 91.0 << -75.0;
    QTest::newRow("geo-lon-181") << false << -12.0 << 181.0;
    QTest::newRow("geo-inf-lon") << false << -12.0 << -inf;
}

void TestProjectedCrsTransform::nonFiniteOrOutOfRangeInputFails()
{
    QFETCH(bool, toGeographic);
    QFETCH(double, a);
    QFETCH(double, b);
    for (const QString& label : {QString(), QStringLiteral("PSAD 56")}) {
        const CoordSystemParams p = utm(18, u'S', label);
        double x = 3, y = 4;
        const bool ok = toGeographic ? Svc::projectUtmToGeographic(p, a, b, &x, &y)
                                     : Svc::geographicToProjectUtm(p, a, b, &x, &y);
        QVERIFY(!ok);
        QCOMPARE(x, 3.0);
        QCOMPARE(y, 4.0);
    }
}

void TestProjectedCrsTransform::missingOutputsFail()
{
    const CoordSystemParams p;
    double x = 0;
    QVERIFY(!Svc::projectUtmToGeographic(p, 300000.0, 8600000.0, &x, nullptr));
    QVERIFY(!Svc::geographicToProjectUtm(p, -12.0, -75.0, nullptr, &x));
}

void TestProjectedCrsTransform::psadMatchesFixedShift()
{
    // The registry's PSAD 56 path and the fixed WGS 84/PSAD 56 shift use the same parameters:
    // the PSAD 56 grid point of the worked example is the same place as the WGS 84 one.
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    QVERIFY(Svc::projectUtmToGeographic(utm(18, u'S'), 300000.0, 8600000.0, &lat1, &lon1));
    QVERIFY(Svc::projectUtmToGeographic(utm(18, u'S', QStringLiteral("PSAD56")), 300221.157,
                                        8600367.564, &lat2, &lon2));
    // Within 1 cm: the two paths drop the ellipsoidal height on different ellipsoids.
    QVERIFY(std::abs(lat1 - lat2) < 1e-7);
    QVERIFY(std::abs(lon1 - lon2) < 1e-7);
}

void TestProjectedCrsTransform::transformer()
{
    const GeographicReference ref =
        CoordinateTransformer::createFromUtm(300221.157, 8600367.564, 18, u's', "PSAD56");
    QVERIFY(std::abs(ref.latitude - -12.6578174) < 5e-8);
    QVERIFY(std::abs(ref.longitude - -76.8415354) < 5e-8);
    CoordinateTransformer t(ref);
    double e = 0, n = 0;
    t.geographicToLocal(ref.latitude, ref.longitude, &e, &n);
    QVERIFY(std::abs(e - 300221.157) < 0.001);
    QVERIFY(std::abs(n - 8600367.564) < 0.001);
    CoordinateTransformer invalid;
    double la = 5, lo = 5;
    invalid.localToGeographic(300000.0, 8600000.0, &la, &lo);
    QCOMPARE(la, 0.0);
    QCOMPARE(lo, 0.0);
}

void TestProjectedCrsTransform::estimateUtmZone_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("zone");
    QTest::newRow("-75") << -75.0 << 18;
    QTest::newRow("-81") << -81.0 << 17;
    QTest::newRow("-180") << -180.0 << 1;
    QTest::newRow("180") << 180.0 << 61;
}

void TestProjectedCrsTransform::estimateUtmZone()
{
    QFETCH(double, lon);
    QFETCH(int, zone);
    QCOMPARE(CoordinateTransformer::estimateUtmZone(lon), zone);
}

QTEST_GUILESS_MAIN(TestProjectedCrsTransform)
#include "tst_projectedcrstransform.moc"
