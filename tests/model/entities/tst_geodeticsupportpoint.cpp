#include "geo/coordinatesystem.h"
#include "model/entities/geodeticsupportpointdata.h"
#include "model/project/geographiccoordinate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>

using namespace Corva;

Q_DECLARE_METATYPE(Corva::GeographicAxis)

namespace {

QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// E 500000 lies on the central meridian of zone 18 (-75°), which gives an exact longitude.
GeodeticSupportPointData projectedOnlyPoint()
{
    GeodeticSupportPointData point;
    point.has_projected = true;
    point.projected = Vec3{500000.0, 8500000.0, 100.0};
    point.coordinate_system_name = QStringLiteral("WGS 84 / UTM 18S");
    return point;
}

void verifyOnProjectedPosition(double latitude, double longitude)
{
    QVERIFY(std::fabs(longitude - -75.0) < 1e-9);
    double east = 0.0;
    double north = 0.0;
    CoordinateSystem::latLonToUtmWGS84(latitude, longitude, 18, east, north);
    QVERIFY(std::fabs(east - 500000.0) < 1e-3);
    QVERIFY(std::fabs(north - 8500000.0) < 1e-3);
}

} // namespace

class TstGeodeticSupportPoint : public QObject
{
    Q_OBJECT

private slots:
    void parseText_data();
    void parseText();
    void formatDms_data();
    void formatDms();
    void canonicalHemisphereLetter_data();
    void canonicalHemisphereLetter();
    void contamination_data();
    void contamination();
    void displayCode_data();
    void displayCode();
    void normalizeTextWinsOverNumber();
    void normalizeNumbersWithoutTexts();
    void normalizeDerivesFromProjected();
    void normalizeRepairsContaminatedText();
    void halfResolvedPointWrittenWithoutGeography();
    void normalizedTextDecimals_data();
    void normalizedTextDecimals();
    void readGeographicFlag_data();
    void readGeographicFlag();
    void readProjected_data();
    void readProjected();
    void readHeights();
    void roundTrip();
};

void TstGeodeticSupportPoint::parseText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<GeographicAxis>("axis");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("normalized");

    const auto lat = GeographicAxis::Latitude;
    const auto lon = GeographicAxis::Longitude;
    QTest::newRow("dmsSouth") << "12°30'15\"S" << lat << true << -12.504166666666666
                              << "12° 30' 15\" S";
    QTest::newRow("dmsCommaSecondsSpanishWest")
        << "77° 2' 3,5\" o" << lon << true << -77.03430555555556 << "77° 02' 3.5\" W";
    QTest::newRow("typographicPrimes")
        << "12°30′15″S" << lat << true << -12.504166666666666 << "12° 30' 15\" S";
    QTest::newRow("limitWithSecondsRefused") << "90° 0' 0.1\" N" << lat << false << 0.0 << "";
    QTest::newRow("limitExact") << "90° 0' 0\" N" << lat << true << 90.0 << "90° 00' 0\" N";
    QTest::newRow("lastGroupWins")
        << "12° 0' 0\" S 13° 0' 0\" S" << lat << true << -13.0 << "13° 00' 0\" S";
    QTest::newRow("labelBeforeGroup")
        << "Lat: 12° 30' 0\" S" << lat << true << -12.5 << "12° 30' 0\" S";
    QTest::newRow("decimalCommaLetter") << "12,5 S" << lat << true << -12.5 << "12,5 S";
    QTest::newRow("letterOverridesSign") << "-12.5 N" << lat << true << 12.5 << "-12.5 N";
    QTest::newRow("eastOnLatitudeFails") << "12.5 E" << lat << false << 0.0 << "";
    QTest::newRow("beyondLongitudeLimit") << "181" << lon << false << 0.0 << "";
    QTest::newRow("signedLongitude") << "-77.5" << lon << true << -77.5 << "-77.5";
    QTest::newRow("lineBreaksCollapsed") << "  -77.5\r\n " << lon << true << -77.5 << "-77.5";
    QTest::newRow("minutesOver59") << "12° 60' 0\" S" << lat << false << 0.0 << "";
    QTest::newRow("blank") << "   " << lat << false << 0.0 << "";
    QTest::newRow("garbage") << "doce grados" << lat << false << 0.0 << "";
}

void TstGeodeticSupportPoint::parseText()
{
    QFETCH(QString, text);
    QFETCH(GeographicAxis, axis);
    QFETCH(bool, ok);
    QFETCH(double, value);
    QFETCH(QString, normalized);
    const ParsedGeographicCoordinate parsed = parseGeographicCoordinateText(text, axis);
    QCOMPARE(parsed.ok, ok);
    if (ok) {
        QVERIFY2(std::fabs(parsed.value - value) < 1e-12,
                 qPrintable(QString::number(parsed.value, 'g', 17)));
        QCOMPARE(parsed.text, normalized);
    }
}

void TstGeodeticSupportPoint::formatDms_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<GeographicAxis>("axis");
    QTest::addColumn<QString>("expected");
    QTest::newRow("carryIntoDegrees")
        << 12.999999999 << GeographicAxis::Latitude << "13° 00' 0.00000\" N";
    QTest::newRow("south") << -12.5 << GeographicAxis::Latitude << "12° 30' 0.00000\" S";
    QTest::newRow("beyondLimit") << 95.0 << GeographicAxis::Latitude << "";
    QTest::newRow("west") << -77.03430555555556 << GeographicAxis::Longitude
                          << "77° 02' 3.50000\" W";
    QTest::newRow("negativeZeroIsNorth")
        << -0.0 << GeographicAxis::Latitude << "0° 00' 0.00000\" N";
    QTest::newRow("nan") << std::nan("") << GeographicAxis::Longitude << "";
}

void TstGeodeticSupportPoint::formatDms()
{
    QFETCH(double, value);
    QFETCH(GeographicAxis, axis);
    QFETCH(QString, expected);
    QCOMPARE(formatGeographicDms(value, axis), expected);
}

void TstGeodeticSupportPoint::canonicalHemisphereLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<GeographicAxis>("axis");
    QTest::addColumn<QString>("expected");
    QTest::newRow("oesteOnLongitude") << " o " << GeographicAxis::Longitude << "W";
    QTest::newRow("oOnLatitudeStays") << "o" << GeographicAxis::Latitude << "O";
    QTest::newRow("longerTextUpperCased") << " oeste" << GeographicAxis::Longitude << "OESTE";
    QTest::newRow("south") << "s" << GeographicAxis::Latitude << "S";
}

void TstGeodeticSupportPoint::canonicalHemisphereLetter()
{
    QFETCH(QString, text);
    QFETCH(GeographicAxis, axis);
    QFETCH(QString, expected);
    QCOMPARE(canonicalHemisphere(text, axis), expected);
}

void TstGeodeticSupportPoint::contamination_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("contaminated");
    QTest::newRow("plain") << "12 30 15 S" << false;
    QTest::newRow("colon") << "Lat: x" << true;
    QTest::newRow("lineFeed") << "12\nS" << true;
    QTest::newRow("datumWordAnyCase") << "-12.5 WGS84" << true;
    QTest::newRow("altura") << "Altura 120" << true;
    QTest::newRow("northing") << "Northing 8500000" << true;
}

void TstGeodeticSupportPoint::contamination()
{
    QFETCH(QString, text);
    QFETCH(bool, contaminated);
    QCOMPARE(geographicTextLooksContaminated(text), contaminated);
}

void TstGeodeticSupportPoint::displayCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("code") << " BM-1 "
                          << "GSP_7"
                          << "BM-1";
    QTest::newRow("idBeforeUnderscore") << "  "
                                        << "GSP_7"
                                        << "GSP";
    QTest::newRow("leadingUnderscoreWhole") << ""
                                            << "_x"
                                            << "_x";
    QTest::newRow("idWithoutUnderscore") << ""
                                         << " P12 "
                                         << "P12";
    QTest::newRow("fallback") << " "
                              << " "
                              << "Punto geodesico";
}

void TstGeodeticSupportPoint::displayCode()
{
    QFETCH(QString, code);
    QFETCH(QString, id);
    QFETCH(QString, expected);
    GeodeticSupportPointData point;
    point.code = code;
    point.id = id;
    QCOMPARE(point.displayCode(), expected);
}

void TstGeodeticSupportPoint::normalizeTextWinsOverNumber()
{
    GeodeticSupportPointData point;
    point.has_geographic = true;
    point.latitude = -12.5;
    point.latitude_text = QStringLiteral("12° 0' 0\" S");
    point.longitude = -77.0;
    point.longitude_text = QStringLiteral("-77.0");
    QVERIFY(point.normalizeGeographicCoordinates());
    QCOMPARE(point.latitude, -12.0);
    QCOMPARE(point.latitude_text, QStringLiteral("12° 00' 0\" S"));
    QCOMPARE(point.longitude_text, QStringLiteral("-77.0"));
}

void TstGeodeticSupportPoint::normalizeNumbersWithoutTexts()
{
    GeodeticSupportPointData point;
    point.has_geographic = true;
    point.latitude = -12.5;
    point.longitude = -77.25;
    QVERIFY(point.normalizeGeographicCoordinates());
    QCOMPARE(point.latitude_text, QStringLiteral("-12.50000000"));
    QCOMPARE(point.longitude_text, QStringLiteral("-77.25000000"));
}

void TstGeodeticSupportPoint::normalizeDerivesFromProjected()
{
    GeodeticSupportPointData point = projectedOnlyPoint();
    point.latitude_text = QStringLiteral("ver reporte");
    point.longitude_text = QStringLiteral("ver reporte");
    QVERIFY(point.normalizeGeographicCoordinates());
    QVERIFY(point.has_geographic);
    verifyOnProjectedPosition(point.latitude, point.longitude);
    QCOMPARE(point.latitude_text, formatGeographicDms(point.latitude, GeographicAxis::Latitude));
    QVERIFY(point.longitude_text.startsWith(QStringLiteral("75° 00' 0.00000\" W")));
}

void TstGeodeticSupportPoint::normalizeRepairsContaminatedText()
{
    // The stored numbers are valid, but the texts carry labels of the source document: the
    // values come from the projected coordinates instead.
    GeodeticSupportPointData point = projectedOnlyPoint();
    point.has_geographic = true;
    point.latitude = -1.0;
    point.longitude = -1.0;
    point.latitude_text = QStringLiteral("Latitud WGS84\n-13");
    point.longitude_text = QStringLiteral("Longitud WGS84\n-75");
    QVERIFY(point.normalizeGeographicCoordinates());
    verifyOnProjectedPosition(point.latitude, point.longitude);

    // Without a readable coordinate system the stored numbers stay.
    GeodeticSupportPointData unreadable = point;
    unreadable.coordinate_system_name = QStringLiteral("desconocido");
    unreadable.latitude = -1.0;
    unreadable.longitude = -2.0;
    unreadable.latitude_text = QStringLiteral("Latitud: x");
    unreadable.longitude_text = QStringLiteral("Longitud: y");
    QCOMPARE(unreadable.normalizedLatitudeText(8), QStringLiteral("-1.00000000"));
    QVERIFY(unreadable.normalizeGeographicCoordinates());
    QCOMPARE(unreadable.latitude, -1.0);
    QCOMPARE(unreadable.longitude_text, QStringLiteral("-2.00000000"));
}

void TstGeodeticSupportPoint::halfResolvedPointWrittenWithoutGeography()
{
    GeodeticSupportPointData point;
    point.latitude_text = QStringLiteral("12° 30' 0\" S");
    point.longitude_text = QStringLiteral("no legible");
    QVERIFY(!point.normalizeGeographicCoordinates());
    QCOMPARE(point.latitude, -12.5);
    QCOMPARE(point.latitude_text, QStringLiteral("12° 30' 0\" S"));
    QVERIFY(point.longitude_text.isEmpty());

    const QJsonObject json = point.toJson();
    QCOMPARE(json.value(QLatin1String("has_geographic")).toBool(true), false);
    QVERIFY(!json.contains(QLatin1String("latitude")));
    QVERIFY(!json.contains(QLatin1String("longitude")));
    QCOMPARE(json.value(QLatin1String("latitude_text")).toString(QStringLiteral("x")), QString());
    QCOMPARE(json.value(QLatin1String("longitude_text")).toString(QStringLiteral("x")), QString());
}

void TstGeodeticSupportPoint::normalizedTextDecimals_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("clampedTo12") << 20 << "-12.123456789012";
    QTest::newRow("negativeMeansNone") << -3 << "-12";
    QTest::newRow("eight") << 8 << "-12.12345679";
}

void TstGeodeticSupportPoint::normalizedTextDecimals()
{
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    GeodeticSupportPointData point;
    point.has_geographic = true;
    point.latitude = -12.1234567890123;
    point.latitude_text = QStringLiteral("ilegible");
    QCOMPARE(point.normalizedLatitudeText(decimals), expected);
}

void TstGeodeticSupportPoint::readGeographicFlag_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("hasGeographic");
    QTest::addColumn<QString>("latitudeText");

    QTest::newRow("flagFalseClearsEverything")
        << R"({"has_geographic":false,"latitude":-12.5,"longitude":-77,"latitude_text":"-12.5","longitude_text":"-77"})"
        << false << "";
    QTest::newRow("noFlagReadsValues")
        << R"({"latitude":-12.5,"longitude":-77,"latitude_text":"-12.5","longitude_text":"-77"})"
        << true << "-12.5";
    QTest::newRow("nonBoolFlagWithBothKeysCountsTrue")
        << R"({"has_geographic":"si","latitude":-12.5,"longitude":-77})" << true << "-12.50000000";
    QTest::newRow("nonBoolFlagWithoutKeysCountsFalse")
        << R"({"has_geographic":"si","latitude_text":"-12.5","longitude_text":"-77"})" << false
        << "";
    QTest::newRow("textsOnly") << R"({"latitude_text":"12° 30' 0\" S","longitude_text":"-77"})"
                               << true << "12° 30' 0\" S";
    QTest::newRow("numbersAsStringsNotGeographic")
        << R"({"latitude":"-12","longitude":"-77"})" << false << "";
}

void TstGeodeticSupportPoint::readGeographicFlag()
{
    QFETCH(QString, json);
    QFETCH(bool, hasGeographic);
    QFETCH(QString, latitudeText);
    const GeodeticSupportPointData point =
        GeodeticSupportPointData::fromJson(object(json.toUtf8().constData()));
    QCOMPARE(point.has_geographic, hasGeographic);
    QCOMPARE(point.latitude_text, latitudeText);
}

void TstGeodeticSupportPoint::readProjected_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<double>("east");
    QTest::addColumn<double>("height");

    QTest::newRow("twoNumbersWithoutFlag")
        << R"({"projected":[500100.5,8500200.25]})" << true << 500100.5 << 0.0;
    QTest::newRow("threeNumbersFlagFalse")
        << R"({"has_projected":false,"projected":[500100.5,8500200.25,12.5]})" << true << 500100.5
        << 12.5;
    // A flag without coordinates must not place the point at east 0, north 0.
    QTest::newRow("flagWithoutCoordinates") << R"({"has_projected":true})" << false << 0.0 << 0.0;
    QTest::newRow("nonNumbers") << R"({"has_projected":true,"projected":["500100","8500200"]})"
                                << false << 0.0 << 0.0;
    QTest::newRow("nullNorth") << R"({"projected":[500100,null,3]})" << false << 0.0 << 0.0;
    QTest::newRow("oneElement") << R"({"has_projected":true,"projected":[500100]})" << false << 0.0
                                << 0.0;
}

void TstGeodeticSupportPoint::readProjected()
{
    QFETCH(QString, json);
    QFETCH(bool, usable);
    QFETCH(double, east);
    QFETCH(double, height);
    const GeodeticSupportPointData point =
        GeodeticSupportPointData::fromJson(object(json.toUtf8().constData()));
    QCOMPARE(point.isUsableForCanvasPoint(), usable);
    QCOMPARE(point.has_projected, usable);
    QCOMPARE(point.projected.x, east);
    QCOMPARE(point.projected.z, height);
}

void TstGeodeticSupportPoint::readHeights()
{
    const GeodeticSupportPointData implied =
        GeodeticSupportPointData::fromJson(object(R"({"orthometric_height":3.5})"));
    QVERIFY(implied.has_orthometric_height);
    QCOMPARE(implied.orthometric_height, 3.5);
    QVERIFY(!implied.has_ellipsoidal_height);

    const GeodeticSupportPointData denied = GeodeticSupportPointData::fromJson(
        object(R"({"has_ellipsoidal_height":false,"ellipsoidal_height":9})"));
    QVERIFY(!denied.has_ellipsoidal_height);

    const QJsonObject written = denied.toJson();
    QVERIFY(written.contains(QLatin1String("has_ellipsoidal_height")));
    QVERIFY(!written.contains(QLatin1String("ellipsoidal_height")));
    QVERIFY(!written.contains(QLatin1String("projected")));
    QCOMPARE(written.value(QLatin1String("source_type")).toString(), QStringLiteral("manual"));
}

void TstGeodeticSupportPoint::roundTrip()
{
    GeodeticSupportPointData point;
    point.id = QStringLiteral("GSP_1");
    point.code = QStringLiteral("BM-01");
    point.coordinate_system_name = QStringLiteral("WGS 84 / UTM 18S");
    point.has_projected = true;
    point.projected = Vec3{512345.678, 8654321.012, 1203.4};
    point.has_ellipsoidal_height = true;
    point.ellipsoidal_height = 1230.1;
    point.has_geographic = true;
    point.latitude_text = QStringLiteral("12°13'14.5\"S");
    point.longitude_text = QStringLiteral("76° 54' 3\" W");
    point.source_type = QString();
    ProjectDataAttachment kept;
    kept.title = QStringLiteral("Certificado");
    ProjectDataAttachment empty;
    empty.id = QStringLiteral("solo-id");
    point.attachments = {empty, kept};
    point.raw_fields.insert(QStringLiteral("Estacion"), QStringLiteral("LIMA"));

    const GeodeticSupportPointData back = GeodeticSupportPointData::fromJson(point.toJson());
    QCOMPARE(back.code, point.code);
    QCOMPARE(back.projected, point.projected);
    QVERIFY(back.has_ellipsoidal_height);
    QVERIFY(back.has_geographic);
    QCOMPARE(back.latitude_text, QStringLiteral("12° 13' 14.5\" S"));
    QVERIFY(std::fabs(back.latitude - -(12.0 + 13.0 / 60.0 + 14.5 / 3600.0)) < 1e-12);
    QVERIFY(std::fabs(back.longitude - -(76.0 + 54.0 / 60.0 + 3.0 / 3600.0)) < 1e-12);
    QCOMPARE(back.source_type, QString());
    QCOMPARE(back.attachments.size(), 1);
    QCOMPARE(back.attachments.first().title, QStringLiteral("Certificado"));
    QCOMPARE(back.raw_fields, point.raw_fields);
    // Writing works on a copy.
    QCOMPARE(point.latitude, 0.0);
}

QTEST_APPLESS_MAIN(TstGeodeticSupportPoint)
#include "tst_geodeticsupportpoint.moc"
