#include "model/project/geodeticprojectedcrs.h"

#include <QTest>

using namespace Corva;

class TstGeodeticProjectedCrs : public QObject
{
    Q_OBJECT

private slots:
    void readable_data();
    void readable();
    void refused_data();
    void refused();
};

void TstGeodeticProjectedCrs::readable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("hemisphere");

    QTest::newRow("wgsSlashUtm18S") << "WGS 84 / UTM 18S"
                                    << "WGS84" << 18 << "S";
    QTest::newRow("spanishZonaSur") << "WGS84 UTM zona 18 sur"
                                    << "WGS84" << 18 << "S";
    QTest::newRow("epsgWgsSouth") << "EPSG:32718"
                                  << "WGS84" << 18 << "S";
    QTest::newRow("lowerCaseCompact") << "wgs-84 utm18s"
                                      << "WGS84" << 18 << "S";
    QTest::newRow("wgs1984HemisferioS") << "WGS 1984 UTM Zone 18 Hemisferio S"
                                        << "WGS84" << 18 << "S";
    QTest::newRow("psadZone17S") << "PSAD 56 / UTM zone 17S"
                                 << "PSAD56" << 17 << "S";
    QTest::newRow("psadInWords") << "Provisional South American 1956 UTM 17 S"
                                 << "PSAD56" << 17 << "S";
    QTest::newRow("epsgPsad") << "EPSG 24877"
                              << "PSAD56" << 17 << "S";
    QTest::newRow("epsgLowerCaseWithEquals") << "epsg=32617"
                                             << "WGS84" << 17 << "N";
    QTest::newRow("accentedZonaHemisferio") << "WGS 84 UTM Zóna 19 Hemisferio Súr"
                                            << "WGS84" << 19 << "S";
    QTest::newRow("utm84Compact") << "UTM84 19S"
                                  << "WGS84" << 19 << "S";
    QTest::newRow("northWord") << "WGS 84 UTM 17 norte"
                               << "WGS84" << 17 << "N";
    QTest::newRow("epsgRepeatedAgreeing") << "EPSG:32718 WGS 84 UTM 18S"
                                          << "WGS84" << 18 << "S";
}

void TstGeodeticProjectedCrs::readable()
{
    QFETCH(QString, name);
    QFETCH(QString, datum);
    QFETCH(int, zone);
    QFETCH(QString, hemisphere);
    const ParsedGeodeticProjectedCrs parsed = parseGeodeticProjectedCrs(name);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QCOMPARE(parsed.datum, datum);
    QCOMPARE(parsed.zone, zone);
    QCOMPARE(QString(parsed.hemisphere), hemisphere);
    QVERIFY(parsed.error.isEmpty());
}

void TstGeodeticProjectedCrs::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");

    QTest::newRow("blank") << "   "
                           << "El punto documental no declara su sistema de coordenadas.";
    QTest::newRow("epsgGeographic")
        << "EPSG:4326"
        << "El EPSG declarado (4326) no corresponde a un UTM WGS 84/PSAD 56 compatible.";
    QTest::newRow("epsgAgainstPsadWord") << "EPSG:32718 PSAD56"
                                         << "El sistema documental declara datums contradictorios.";
    QTest::newRow("twoZones") << "WGS 84 UTM 17S zona 18"
                              << "El sistema documental declara zonas UTM contradictorias.";
    QTest::newRow("noHemisphere")
        << "WGS 84 UTM 18"
        << "No se pudo identificar inequívocamente el hemisferio documental.";
    QTest::newRow("noUtm") << "WGS 84 geographic coordinates"
                           << "El sistema documental no identifica una proyección UTM.";
    QTest::newRow("noDatum") << "UTM 18S"
                             << "No se pudo identificar el datum documental (WGS 84 o PSAD 56).";
    QTest::newRow("noZone") << "WGS 84 UTM sur"
                            << "No se pudo identificar inequívocamente la zona UTM documental.";
    QTest::newRow("twoHemispheres") << "WGS 84 UTM 18S norte"
                                    << "El sistema documental declara hemisferios contradictorios.";
    QTest::newRow("zoneOutOfRange")
        << "WGS 84 UTM 61S"
        << "No se pudo identificar inequívocamente la zona UTM documental.";
}

void TstGeodeticProjectedCrs::refused()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    const ParsedGeodeticProjectedCrs parsed = parseGeodeticProjectedCrs(name);
    QVERIFY(!parsed.ok);
    QCOMPARE(parsed.error, error);
}

QTEST_APPLESS_MAIN(TstGeodeticProjectedCrs)
#include "tst_geodeticprojectedcrs.moc"
