#include "app/appconfig.h"
#include "app/hectareformat.h"

#include <QJsonDocument>
#include <QtTest>

#include <limits>

using Corva::AppConfig;
using Corva::FormatConfig;

class TestNumberFormats : public QObject
{
    Q_OBJECT
private slots:
    void emptyJsonReturnsFallbackUnchanged();
    void singleKeyNormalisesFallback();
    void reading_data();
    void reading();
    void writingSettlesValues();
    void fixedNotation_data();
    void fixedNotation();
    void hectares_data();
    void hectares();
    void coordinateOrder_data();
    void coordinateOrder();
};

namespace {

FormatConfig oddFallback()
{
    FormatConfig f;
    f.decimales_angulo = 5;
    f.formato_hectarea = QStringLiteral("otro");
    f.area_units_mode = QStringLiteral("acres");
    f.idioma_rumbo = QStringLiteral("fr");
    f.orden_coordenadas = QStringLiteral("ne");
    return f;
}

} // namespace

void TestNumberFormats::emptyJsonReturnsFallbackUnchanged()
{
    const FormatConfig fallback = oddFallback();
    QCOMPARE(AppConfig::formatConfigFromJson(QJsonObject(), fallback), fallback);
}

void TestNumberFormats::singleKeyNormalisesFallback()
{
    const FormatConfig read =
        AppConfig::formatConfigFromJson(QJsonObject{{"rumbo_en_cd", true}}, oddFallback());
    QCOMPARE(read.decimales_angulo, 2);
    QCOMPARE(read.formato_hectarea, QStringLiteral("decimal"));
    QCOMPARE(read.area_units_mode, QStringLiteral("m2"));
    QCOMPARE(read.idioma_rumbo, QStringLiteral("es"));
    QCOMPARE(read.orden_coordenadas, QStringLiteral("NE"));
    QCOMPARE(read.rumbo_en_cd, true);
}

void TestNumberFormats::reading_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("fallbackHectare");
    QTest::addColumn<QString>("fallbackUnits");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("distanceNegative") << R"({"decimales_distancia":-3})"
                                      << "decimal"
                                      << "m2"
                                      << "distance"
                                      << "0";
    QTest::newRow("distanceNine") << R"({"decimales_distancia":9})"
                                  << "decimal"
                                  << "m2"
                                  << "distance"
                                  << "6";
    QTest::newRow("angleThree") << R"({"decimales_angulo":3})"
                                << "decimal"
                                << "m2"
                                << "angle"
                                << "2";
    QTest::newRow("mixtoCapitals") << R"({"formato_hectarea":"  MIXTO "})"
                                   << "decimal"
                                   << "m2"
                                   << "hectare"
                                   << "mixto";
    QTest::newRow("unknownWithMixtoFallback") << R"({"formato_hectarea":"raro"})"
                                              << "mixto"
                                              << "m2"
                                              << "hectare"
                                              << "mixto";
    QTest::newRow("unknownWithDecimalFallback") << R"({"formato_hectarea":"raro"})"
                                                << "decimal"
                                                << "m2"
                                                << "hectare"
                                                << "decimal";
    QTest::newRow("unitsHa") << R"({"area_units_mode":"HA"})"
                             << "decimal"
                             << "m2"
                             << "units"
                             << "ha";
    QTest::newRow("unitsUnknownAmbas") << R"({"area_units_mode":"acre"})"
                                       << "decimal"
                                       << "ambas"
                                       << "units"
                                       << "ambas";
    QTest::newRow("legacyOrder") << R"({"coordinate_order":"norte/este"})"
                                 << "decimal"
                                 << "m2"
                                 << "order"
                                 << "NE";
    QTest::newRow("primaryOrderWins")
        << R"({"coordinate_order":"norte/este","orden_coordenadas":"EN"})"
        << "decimal"
        << "m2"
        << "order"
        << "EN";
    QTest::newRow("contour3dSpace") << R"({"contour_output_mode":"3D "})"
                                    << "decimal"
                                    << "m2"
                                    << "contour"
                                    << "3d";
    QTest::newRow("contourOther") << R"({"contour_output_mode":"4d"})"
                                  << "decimal"
                                  << "m2"
                                  << "contour"
                                  << "2d";
    QTest::newRow("bearingEnglish") << R"({"idioma_rumbo":" EN"})"
                                    << "decimal"
                                    << "m2"
                                    << "bearing"
                                    << "en";
}

void TestNumberFormats::reading()
{
    QFETCH(QString, json);
    QFETCH(QString, fallbackHectare);
    QFETCH(QString, fallbackUnits);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    FormatConfig fallback;
    fallback.formato_hectarea = fallbackHectare;
    fallback.area_units_mode = fallbackUnits;
    const FormatConfig c =
        AppConfig::formatConfigFromJson(QJsonDocument::fromJson(json.toUtf8()).object(), fallback);
    const QHash<QString, QString> fields{
        {"distance", QString::number(c.decimales_distancia)},
        {"angle", QString::number(c.decimales_angulo)},
        {"hectare", c.formato_hectarea},
        {"units", c.area_units_mode},
        {"order", c.orden_coordenadas},
        {"contour", c.contour_output_mode},
        {"bearing", c.idioma_rumbo},
    };
    QCOMPARE(fields.value(field), expected);
}

void TestNumberFormats::writingSettlesValues()
{
    FormatConfig c = oddFallback();
    c.decimales_distancia = 11;
    c.contour_output_mode = QStringLiteral("3D");
    const QJsonObject json = AppConfig::formatConfigToJson(c);
    QCOMPARE(json.size(), 12);
    QCOMPARE(json.value("decimales_distancia").toInt(), 6);
    QCOMPARE(json.value("decimales_angulo").toInt(), 2);
    QCOMPARE(json.value("contour_output_mode").toString(), QStringLiteral("3d"));
    QCOMPARE(json.value("formato_hectarea").toString(), QStringLiteral("decimal"));
    QCOMPARE(json.value("area_units_mode").toString(), QStringLiteral("m2"));
    QCOMPARE(json.value("orden_coordenadas").toString(), QStringLiteral("NE"));
    QCOMPARE(json.value("idioma_rumbo").toString(), QStringLiteral("es"));
    QCOMPARE(json.value("rumbo_en_cd").toBool(), false);
}

void TestNumberFormats::fixedNotation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("distanceThree") << "distance" << 3 << 12.34567 << "12.346";
    QTest::newRow("areaZero") << "area" << 0 << 1234.5678 << "1235";
    QTest::newRow("coordinateUtm") << "coordinate" << 4 << 8654321.123456 << "8654321.1235";
    QTest::newRow("elevation") << "elevation" << 2 << 3412.005 << "3412.01";
    QTest::newRow("hectaresDecimal") << "hectares" << 4 << 12345.0 << "1.2345";
    QTest::newRow("countAboveRange") << "distance" << 40 << 1.0 << "1.000000";
}

void TestNumberFormats::fixedNotation()
{
    QFETCH(QString, kind);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, expected);
    AppConfig config;
    config.formats.decimales_distancia = decimals;
    config.formats.decimales_area = decimals;
    config.formats.decimales_coordenada = decimals;
    config.formats.decimales_cota_curva = decimals;
    config.formats.decimales_hectarea = decimals;
    QString text;
    if (kind == "distance")
        text = config.formatDistance(value);
    else if (kind == "area")
        text = config.formatArea(value);
    else if (kind == "coordinate")
        text = config.formatCoordinate(value);
    else if (kind == "elevation")
        text = config.formatElevation(value);
    else
        text = config.formatHectares(value);
    QCOMPARE(text, expected);
}

void TestNumberFormats::hectares_data()
{
    QTest::addColumn<double>("area");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hectaresAndMetres") << 12345.6 << QString::fromUtf8("1 Ha + 2346 m²");
    QTest::newRow("wholeHectares") << 20000.4 << "2 Ha";
    QTest::newRow("negative") << -5.0 << "0 Ha";
    QTest::newRow("tieToEvenDown") << 10000.5 << "1 Ha";
    QTest::newRow("tieToEvenUp") << 10001.5 << QString::fromUtf8("1 Ha + 2 m²");
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "0 Ha";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0 Ha";
}

void TestNumberFormats::hectares()
{
    QFETCH(double, area);
    QFETCH(QString, expected);
    AppConfig config;
    config.formats.formato_hectarea = QStringLiteral("mixto");
    QCOMPARE(config.formatHectares(area), expected);
}

void TestNumberFormats::coordinateOrder_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");
    QTest::newRow("norteEste") << " norte_este "
                               << "EN"
                               << "NE";
    QTest::newRow("esteNorteSlash") << "Este/Norte"
                                    << "NE"
                                    << "EN";
    QTest::newRow("unknownFallbackNe") << "xy"
                                       << " ne "
                                       << "NE";
    QTest::newRow("unknownFallbackOther") << "xy"
                                          << "yx"
                                          << "EN";
}

void TestNumberFormats::coordinateOrder()
{
    QFETCH(QString, value);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    QCOMPARE(Corva::normalizedCdtCoordinateOrder(value, fallback), expected);
}

QTEST_GUILESS_MAIN(TestNumberFormats)
#include "tst_numberformats.moc"
