#include "geo/coordsystemparams.h"

#include <QtTest>

using namespace Corva;

class TestCoordSystemParams : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void localMode_data();
    void localMode();
    void datumLabels_data();
    void datumLabels();
    void epsgCodes_data();
    void epsgCodes();
    void configureFromEpsg_data();
    void configureFromEpsg();
    void setLocalClearsProjectedSystem();
    void canConvertDatum_data();
    void canConvertDatum();
};

void TestCoordSystemParams::defaults()
{
    const CoordSystemParams p;
    QCOMPARE(p.zone, 18);
    QCOMPARE(p.hemisphere, QChar(u'S'));
    QCOMPARE(p.datum, Datum::WGS84);
    QCOMPARE(p.coordinate_mode, QStringLiteral("utm"));
    QVERIFY(p.datum_label.isEmpty());
    QVERIFY(p.projected_system_id.isEmpty());
    QCOMPARE(p.epsgCode(), 32718);
    QCOMPARE(p.epsgLabel(), QStringLiteral("EPSG:32718"));
    QCOMPARE(p.projectionFamily(), QStringLiteral("UTM"));
    QCOMPARE(p.resolvedDatumLabel(), QStringLiteral("WGS 84"));
    QCOMPARE(p.normalizedDatumId(), QStringLiteral("WGS84"));
    QVERIFY(p.isValid());
    QVERIFY(!p.isLocal());
}

void TestCoordSystemParams::localMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("zone");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("valid");
    QTest::newRow("local-blanks-capital") << " Local " << 0 << true << true;
    QTest::newRow("LOCAL-zone-99") << "LOCAL" << 99 << true << true;
    QTest::newRow("utm-zone0") << "utm" << 0 << false << false;
    QTest::newRow("utm-zone61") << "utm" << 61 << false << false;
    QTest::newRow("utm-zone60") << "utm" << 60 << false << true;
}

void TestCoordSystemParams::localMode()
{
    QFETCH(QString, mode);
    QFETCH(int, zone);
    QFETCH(bool, local);
    QFETCH(bool, valid);
    CoordSystemParams p;
    p.coordinate_mode = mode;
    p.zone = zone;
    QCOMPARE(p.isLocal(), local);
    QCOMPARE(p.isValid(), valid);
    if (local || !valid)
        QCOMPARE(p.epsgCode(), 0);
    if (local)
        QCOMPARE(p.projectionFamily(), QStringLiteral("LOCAL"));
}

void TestCoordSystemParams::datumLabels_data()
{
    QTest::addColumn<int>("datum");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<QString>("id");
    QTest::newRow("psad-kind") << 1 << ""
                               << "PSAD 56"
                               << "PSAD56";
    QTest::newRow("psad-hyphen-overrides-kind") << 0 << "psad-56"
                                                << "PSAD 56"
                                                << "PSAD56";
    QTest::newRow("wgs-spaced") << 1 << " wgs 84 "
                                << "WGS 84"
                                << "WGS84";
    QTest::newRow("provisional") << 0 << "Provisional 1956"
                                 << "Provisional 1956"
                                 << "PSAD56";
    QTest::newRow("sirgas") << 0 << "Sirgas"
                            << "Sirgas"
                            << "SIRGAS2000";
    QTest::newRow("posgar07") << 0 << "POSGAR 07"
                              << "POSGAR 07"
                              << "POSGAR2007";
    QTest::newRow("sirgas-es") << 0 << "SIRGAS-ES2007.8"
                               << "SIRGAS-ES2007.8"
                               << "SIRGASES20078";
    QTest::newRow("nad83-2011") << 0 << "NAD83(2011)"
                                << "NAD83(2011)"
                                << "NAD832011";
    QTest::newRow("sad69-96") << 0 << "SAD69(96)"
                              << "SAD69(96)"
                              << "SAD6996";
    QTest::newRow("clarke-unknown") << 0 << "Clarke 1866"
                                    << "Clarke 1866"
                                    << "CLARKE1866";
    QTest::newRow("bogota-accent") << 0 << "Bogotá 1975"
                                   << "Bogotá 1975"
                                   << "BOGOTA1975";
    QTest::newRow("corrego") << 0 << "Córrego Alegre 1970-72"
                             << "Córrego Alegre 1970-72"
                             << "CORREGOALEGRE";
    QTest::newRow("grs80") << 0 << "GRS 80"
                           << "GRS 80"
                           << "GRS1980";
}

void TestCoordSystemParams::datumLabels()
{
    QFETCH(int, datum);
    QFETCH(QString, label);
    QFETCH(QString, resolved);
    QFETCH(QString, id);
    CoordSystemParams p;
    p.datum = static_cast<Datum>(datum);
    p.datum_label = label;
    QCOMPARE(p.resolvedDatumLabel(), resolved);
    QCOMPARE(p.normalizedDatumId(), id);
}

void TestCoordSystemParams::epsgCodes_data()
{
    QTest::addColumn<int>("datum");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QChar>("hemisphere");
    QTest::addColumn<int>("code");
    QTest::newRow("wgs-18S") << 0 << 18 << QChar(u'S') << 32718;
    QTest::newRow("wgs-18n-lower") << 0 << 18 << QChar(u'n') << 32618;
    QTest::newRow("psad-18S") << 1 << 18 << QChar(u'S') << 24878;
    QTest::newRow("psad-17s-lower") << 1 << 17 << QChar(u's') << 24877;
    QTest::newRow("psad-20S") << 1 << 20 << QChar(u'S') << 0;
    QTest::newRow("psad-18N") << 1 << 18 << QChar(u'N') << 0;
}

void TestCoordSystemParams::epsgCodes()
{
    QFETCH(int, datum);
    QFETCH(int, zone);
    QFETCH(QChar, hemisphere);
    QFETCH(int, code);
    CoordSystemParams p;
    p.datum = static_cast<Datum>(datum);
    p.zone = zone;
    p.hemisphere = hemisphere;
    QCOMPARE(p.epsgCode(), code);
    QCOMPARE(p.epsgLabel().isEmpty(), code == 0);
}

void TestCoordSystemParams::configureFromEpsg_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QChar>("hemisphere");
    QTest::addColumn<QString>("label");
    QTest::newRow("32660") << 32660 << true << 60 << QChar(u'N') << "WGS 84";
    QTest::newRow("32601") << 32601 << true << 1 << QChar(u'N') << "WGS 84";
    QTest::newRow("32718") << 32718 << true << 18 << QChar(u'S') << "WGS 84";
    QTest::newRow("24879") << 24879 << true << 19 << QChar(u'S') << "PSAD 56";
    QTest::newRow("32600") << 32600 << false << 0 << QChar() << "";
    QTest::newRow("32661") << 32661 << false << 0 << QChar() << "";
    QTest::newRow("24880") << 24880 << false << 0 << QChar() << "";
}

void TestCoordSystemParams::configureFromEpsg()
{
    QFETCH(int, code);
    QFETCH(bool, ok);
    QFETCH(int, zone);
    QFETCH(QChar, hemisphere);
    QFETCH(QString, label);
    CoordSystemParams p;
    p.zone = 7;
    p.coordinate_mode = QStringLiteral("local");
    p.projected_system_id = QStringLiteral("CO-CTM12");
    const CoordSystemParams before = p;
    QCOMPARE(CoordSystemParams::configureFromEpsg(code, p), ok);
    if (!ok) {
        QVERIFY(p == before);
        return;
    }
    QCOMPARE(p.zone, zone);
    QCOMPARE(p.hemisphere, hemisphere);
    QCOMPARE(p.datum_label, label);
    QCOMPARE(p.coordinate_mode, QStringLiteral("utm"));
    QVERIFY(p.projected_system_id.isEmpty());
    QCOMPARE(p.epsgCode(), code);
}

void TestCoordSystemParams::setLocalClearsProjectedSystem()
{
    CoordSystemParams p;
    p.projected_system_id = QStringLiteral("CO-CTM12");
    QVERIFY(p.isCustomProjectedSystem());
    QCOMPARE(p.projectionFamily(), QStringLiteral("TM"));
    p.setLocal(true);
    QVERIFY(p.projected_system_id.isEmpty());
    QVERIFY(p.isLocal());
    p.setLocal(false);
    QCOMPARE(p.projectionFamily(), QStringLiteral("UTM"));
    // Switching to UTM keeps an id that is already there.
    p.projected_system_id = QStringLiteral("CR-CRTM05");
    p.setLocal(false);
    QCOMPARE(p.projected_system_id, QStringLiteral("CR-CRTM05"));
}

void TestCoordSystemParams::canConvertDatum_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QChar>("hemisphere");
    QTest::addColumn<QString>("system");
    QTest::addColumn<bool>("can");
    QTest::newRow("wgs-18S") << "" << 18 << QChar(u'S') << "" << true;
    QTest::newRow("psad-17n-lower") << "PSAD 56" << 17 << QChar(u'n') << "" << true;
    QTest::newRow("zone20") << "" << 20 << QChar(u'S') << "" << false;
    QTest::newRow("sirgas") << "SIRGAS 2000" << 18 << QChar(u'S') << "" << false;
    QTest::newRow("bad-hemisphere") << "" << 18 << QChar(u'X') << "" << false;
    QTest::newRow("custom-system") << "" << 18 << QChar(u'S') << "CO-CTM12" << false;
}

void TestCoordSystemParams::canConvertDatum()
{
    QFETCH(QString, label);
    QFETCH(int, zone);
    QFETCH(QChar, hemisphere);
    QFETCH(QString, system);
    QFETCH(bool, can);
    CoordSystemParams p;
    p.datum_label = label;
    p.zone = zone;
    p.hemisphere = hemisphere;
    p.projected_system_id = system;
    QCOMPARE(p.canConvertDatum(), can);
}

QTEST_GUILESS_MAIN(TestCoordSystemParams)
#include "tst_coordsystemparams.moc"
