#include "geo/coordinatesystem.h"
#include "geo/projectedcrstransformservice.h"
#include "geo/utmscalefactorcalculator.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Corva;

class TestUtmScaleFactor : public QObject
{
    Q_OBJECT

private slots:
    void centralMeridianAtEquator();
    void threeDegreesEastOnGrs80();
    void elevationFactorAt1000m();
    void failures_data();
    void failures();
    void ellipsoidTable_data();
    void ellipsoidTable();
    void registryDatumsAgreeWithEllipsoidTable_data();
    void registryDatumsAgreeWithEllipsoidTable();
};

void TestUtmScaleFactor::centralMeridianAtEquator()
{
    const UtmScaleFactorResult r =
        UtmScaleFactorCalculator::calculate(500000.0, 10000000.0, 0.0, CoordSystemParams());
    QVERIFY(r.ok);
    QCOMPARE(r.pointScaleFactor, 0.9996);
    QCOMPARE(r.combinedFactor, 0.9996);
    QCOMPARE(r.inverseCombinedFactor, 1.0 / 0.9996);
    QCOMPARE(r.ellipsoidName, QStringLiteral("WGS 84"));
}

void TestUtmScaleFactor::threeDegreesEastOnGrs80()
{
    CoordSystemParams p;
    p.datum_label = QStringLiteral("SIRGAS 2000");
    p.hemisphere = u'N';
    double e = 0, n = 0;
    CoordinateSystem::latLonToUtm(0.0, -72.0, 18, CoordinateSystem::grs80Ellipsoid(), e, n);
    const UtmScaleFactorResult r = UtmScaleFactorCalculator::calculate(e, n, 0.0, p);
    QVERIFY(r.ok);
    QCOMPARE(r.ellipsoidName, QStringLiteral("GRS 1980"));
    QVERIFY2(std::abs(r.pointScaleFactor - 1.000981) < 5e-7,
             qPrintable(QString::number(r.pointScaleFactor, 'f', 8)));
}

void TestUtmScaleFactor::elevationFactorAt1000m()
{
    CoordSystemParams p;
    p.datum_label = QStringLiteral("GRS80");
    p.hemisphere = u'n';
    const UtmScaleFactorResult r = UtmScaleFactorCalculator::calculate(500000.0, 0.0, 1000.0, p);
    QVERIFY(r.ok);
    QVERIFY(std::abs(r.meanRadius - 6356752.0) < 1.0);
    QVERIFY(std::abs(r.elevationFactor - 0.999843) < 5e-7);
    QCOMPARE(r.combinedFactor, r.pointScaleFactor * r.elevationFactor);
}

void TestUtmScaleFactor::failures_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("system");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QChar>("hemisphere");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("east");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("error");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("local")
        << " LOCAL "
        << "" << 18 << QChar(u'S') << "" << 300000.0 << 0.0
        << "El cálculo de factores requiere un sistema UTM, no un sistema local.";
    QTest::newRow("custom") << "utm"
                            << "CO-CTM12" << 18 << QChar(u'S') << "" << 300000.0 << 0.0
                            << "El cálculo implementado corresponde a UTM clásica y no a una "
                               "proyección TM personalizada.";
    QTest::newRow("zone0") << "utm"
                           << "" << 0 << QChar(u'S') << "" << 300000.0 << 0.0
                           << "La zona UTM debe estar entre 1 y 60.";
    QTest::newRow("zone61") << "utm"
                            << "" << 61 << QChar(u'S') << "" << 300000.0 << 0.0
                            << "La zona UTM debe estar entre 1 y 60.";
    QTest::newRow("hemisphere-x") << "utm"
                                  << "" << 18 << QChar(u'x') << "" << 300000.0 << 0.0
                                  << "El hemisferio UTM debe ser N o S.";
    QTest::newRow("nan-east") << "utm"
                              << "" << 18 << QChar(u's') << "" << nan << 0.0
                              << "Las coordenadas y la altura deben ser valores finitos.";
    QTest::newRow("unknown-datum") << "utm"
                                   << "" << 18 << QChar(u'S') << "Datum Lunar" << 300000.0 << 0.0
                                   << "No hay un elipsoide configurado para el datum Datum Lunar.";
    QTest::newRow("height-below-centre") << "utm"
                                         << "" << 18 << QChar(u'S') << "" << 300000.0 << -7e6
                                         << "La altura produce un denominador R+h no positivo.";
}

void TestUtmScaleFactor::failures()
{
    QFETCH(QString, mode);
    QFETCH(QString, system);
    QFETCH(int, zone);
    QFETCH(QChar, hemisphere);
    QFETCH(QString, label);
    QFETCH(double, east);
    QFETCH(double, height);
    QFETCH(QString, error);
    CoordSystemParams p;
    p.coordinate_mode = mode;
    p.projected_system_id = system;
    p.zone = zone;
    p.hemisphere = hemisphere;
    p.datum_label = label;
    const UtmScaleFactorResult r = UtmScaleFactorCalculator::calculate(east, 8600000.0, height, p);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, error);
    QCOMPARE(r.combinedFactor, 1.0);
    QCOMPARE(r.pointScaleFactor, 1.0);
}

void TestUtmScaleFactor::ellipsoidTable_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("a");
    QTest::newRow("psad") << "PSAD 56"
                          << "International 1924" << 6378388.0;
    QTest::newRow("sirgaschile2016") << "SIRGAS-Chile 2016"
                                     << "GRS 1980" << 6378137.0;
    QTest::newRow("sad69") << "SAD69"
                           << "GRS 1967" << 6378160.0;
    QTest::newRow("nad27") << "NAD 27"
                           << "Clarke 1866" << 6378206.4;
    QTest::newRow("crtm-datum") << "CR05"
                                << "WGS 84" << 6378137.0;
}

void TestUtmScaleFactor::ellipsoidTable()
{
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(double, a);
    CoordSystemParams p;
    p.datum_label = label;
    Ellipsoid e;
    QString got;
    QString err = QStringLiteral("old");
    QVERIFY(UtmScaleFactorCalculator::ellipsoidForDatum(p, e, got, &err));
    QCOMPARE(got, name);
    QCOMPARE(e.a, a);
    QVERIFY(err.isEmpty());
}

void TestUtmScaleFactor::registryDatumsAgreeWithEllipsoidTable_data()
{
    // Every key of the datum registry, with the ellipsoid that geodesic measurement and the
    // scale factor use for it and whether the registry takes it as WGS 84 itself. The datum
    // label written as the key must normalise to the key, find the registry entry, and the
    // registry's ellipsoid must be the one measurement uses: otherwise a grid converted with
    // one ellipsoid would be measured on another.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("identity");
    const QString wgs = QStringLiteral("WGS 84");
    const QString grs80 = QStringLiteral("GRS 1980");
    const QString intl = QStringLiteral("International 1924");
    for (const char* k : {"WGS84", "CR05", "POSGAR94"})
        QTest::newRow(k) << QString::fromLatin1(k) << wgs << true;
    for (const char* k :
         {"ITRF2014",    "ITRF2008",        "SIRGAS2000",      "SIRGAS1995",      "SIRGASCON",
          "MAGNASIRGAS", "MAGNASIRGAS2018", "SIRGASCHILE2021", "SIRGASCHILE2016", "SIRGASCHILE2002",
          "SIRGASROU98", "SIRGASES20078",   "REGVEN",          "MARGEN",          "POSGAR2007",
          "POSGAR98",    "NAD83",           "NAD832011",       "ETRS89",          "GRS1980"})
        QTest::newRow(k) << QString::fromLatin1(k) << grs80 << true;
    for (const char* k : {"PSAD56", "LACANOA", "BOGOTA1975", "CAMPOINCHAUSPE", "CHUA",
                          "CORREGOALEGRE", "YACARE", "HITOXVIII1963"})
        QTest::newRow(k) << QString::fromLatin1(k) << intl << false;
    QTest::newRow("SAD69") << "SAD69"
                           << "GRS 1967" << false;
    QTest::newRow("SAD6996") << "SAD6996"
                             << "GRS 1967" << false;
    QTest::newRow("NAD27") << "NAD27"
                           << "Clarke 1866" << false;
}

void TestUtmScaleFactor::registryDatumsAgreeWithEllipsoidTable()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(bool, identity);
    using Svc = ProjectedCrsTransformService;
    QCOMPARE(Svc::datumRegistrySize(), 34);
    CoordSystemParams p;
    p.datum_label = key;
    QCOMPARE(p.normalizedDatumId(), key);
    const DatumDef* def = Svc::findDatum(key);
    QVERIFY(def);
    QCOMPARE(def->identity, identity);
    QCOMPARE(Svc::supportsDatum(p), Svc::DatumSupportLevel::Supported);
    Ellipsoid e;
    QString got;
    QVERIFY(UtmScaleFactorCalculator::ellipsoidForDatum(p, e, got));
    QCOMPARE(got, name);
    QCOMPARE(e, def->ellipsoid);
}

QTEST_GUILESS_MAIN(TestUtmScaleFactor)
#include "tst_utmscalefactor.moc"
