#include "model/file/terrainkeys.h"

#include <QJsonObject>
#include <QTest>

using namespace Corva;

class TestTerrainKeys : public QObject
{
    Q_OBJECT

private slots:
    void renderMode_data();
    void renderMode();
    void slopeUnit_data();
    void slopeUnit();
    void pointCloudColorMode_data();
    void pointCloudColorMode();
    void sourceType_data();
    void sourceType();
    void areaType_data();
    void areaType();
    void labelMode_data();
    void labelMode();
    void placementMode_data();
    void placementMode();
    void writtenKeysReadBack();
    void preset_data();
    void preset();
    void colorFromJson_data();
    void colorFromJson();
};

void TestTerrainKeys::renderMode_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");
    QTest::newRow("colourHillshadeBlanks") << " Colour_Hillshade " << 0 << 3;
    QTest::newRow("coloredHillshade") << "colored_hillshade" << 0 << 3;
    QTest::newRow("slopeClassified") << "SLOPE_CLASSIFIED" << 0 << 5;
    QTest::newRow("elevationContinuous") << "elevation_continuous" << 3 << 0;
    QTest::newRow("slopeGivesFallback") << "Slope" << 2 << 2;
    QTest::newRow("emptyGivesFallback") << "" << 3 << 3;
}

void TestTerrainKeys::renderMode()
{
    QFETCH(QString, key);
    QFETCH(int, fallback);
    QFETCH(int, expected);
    QCOMPARE(int(terrainRasterRenderModeFromKey(key, TerrainRasterRenderMode(fallback))), expected);
}

void TestTerrainKeys::slopeUnit_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");
    QTest::newRow("pctCapitals") << "PCT" << 0 << 1;
    QTest::newRow("percentage") << " percentage" << 0 << 1;
    QTest::newRow("deg") << "deg" << 1 << 0;
    QTest::newRow("radiansFallback") << "radians" << 1 << 1;
}

void TestTerrainKeys::slopeUnit()
{
    QFETCH(QString, key);
    QFETCH(int, fallback);
    QFETCH(int, expected);
    QCOMPARE(int(terrainSlopeUnitFromKey(key, TerrainSlopeUnit(fallback))), expected);
}

void TestTerrainKeys::pointCloudColorMode_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");
    QTest::newRow("zCapital") << "Z" << 2 << 0;
    QTest::newRow("cotaCapitals") << "COTA" << 1 << 0;
    QTest::newRow("solido") << "solido" << 0 << 2;
    QTest::newRow("colorBlanks") << "  color " << 0 << 1;
    QTest::newRow("unknownFallback") << "intensity" << 1 << 1;
}

void TestTerrainKeys::pointCloudColorMode()
{
    QFETCH(QString, key);
    QFETCH(int, fallback);
    QFETCH(int, expected);
    QCOMPARE(int(pointCloudColorModeFromKey(key, PointCloudColorMode(fallback))), expected);
}

void TestTerrainKeys::sourceType_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");
    QTest::newRow("emptyIgnoresFallback") << "" << 2 << 0;
    QTest::newRow("blankIgnoresFallback") << "   " << 2 << 0;
    QTest::newRow("dsmCapitals") << "DSM" << 0 << 2;
    QTest::newRow("tin") << "tin" << 0 << 1;
    QTest::newRow("unknownWordFallback") << "lidar" << 1 << 1;
}

void TestTerrainKeys::sourceType()
{
    QFETCH(QString, key);
    QFETCH(int, fallback);
    QFETCH(int, expected);
    QCOMPARE(int(terrainContourSourceTypeFromKey(key, TerrainContourSourceType(fallback))),
             expected);
}

void TestTerrainKeys::areaType_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");
    QTest::newRow("lassoCapital") << "Lasso" << 0 << 2;
    QTest::newRow("rectangularLeadingBlank") << " rectangular" << 0 << 1;
    QTest::newRow("emptyIgnoresFallback") << "" << 1 << 0;
    QTest::newRow("circleFallback") << "circle" << 1 << 1;
}

void TestTerrainKeys::areaType()
{
    QFETCH(QString, key);
    QFETCH(int, fallback);
    QFETCH(int, expected);
    QCOMPARE(int(terrainContourAreaTypeFromKey(key, TerrainContourAreaType(fallback))), expected);
}

void TestTerrainKeys::labelMode_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");
    QTest::newRow("sinEtiquetas") << "sin_etiquetas" << 0 << 3;
    QTest::newRow("maestrasCapital") << "Maestras" << 2 << 0;
    QTest::newRow("todas") << "todas" << 0 << 2;
    QTest::newRow("menores") << "menores" << 0 << 1;
    QTest::newRow("emptyGivesFallback") << "" << 2 << 2;
}

void TestTerrainKeys::labelMode()
{
    QFETCH(QString, key);
    QFETCH(int, fallback);
    QFETCH(int, expected);
    QCOMPARE(int(terrainContourLabelModeFromKey(key, TerrainContourLabelMode(fallback))), expected);
}

void TestTerrainKeys::placementMode_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");
    QTest::newRow("trace") << "trace" << 0 << 1;
    QTest::newRow("manualCapitals") << "MANUAL" << 0 << 1;
    QTest::newRow("auto") << "auto" << 1 << 0;
    QTest::newRow("unknownFallback") << "free" << 1 << 1;
}

void TestTerrainKeys::placementMode()
{
    QFETCH(QString, key);
    QFETCH(int, fallback);
    QFETCH(int, expected);
    QCOMPARE(int(terrainContourLabelPlacementModeFromKey(
                 key, TerrainContourLabelPlacementMode(fallback))),
             expected);
}

void TestTerrainKeys::writtenKeysReadBack()
{
    // Every value the writer emits must come back as itself whatever the fallback.
    for (int v = 0; v <= 5; ++v)
        QCOMPARE(int(terrainRasterRenderModeFromKey(terrainRasterRenderModeKey(v),
                                                    TerrainRasterRenderMode(5 - v))),
                 v);
    for (int v = 0; v <= 1; ++v)
        QCOMPARE(int(terrainSlopeUnitFromKey(terrainSlopeUnitKey(v), TerrainSlopeUnit(1 - v))), v);
    for (int v = 0; v <= 2; ++v) {
        QCOMPARE(int(pointCloudColorModeFromKey(pointCloudColorModeKey(v),
                                                PointCloudColorMode((v + 1) % 3))),
                 v);
        QCOMPARE(int(terrainContourSourceTypeFromKey(terrainContourSourceTypeKey(v),
                                                     TerrainContourSourceType((v + 1) % 3))),
                 v);
        QCOMPARE(int(terrainContourAreaTypeFromKey(terrainContourAreaTypeKey(v),
                                                   TerrainContourAreaType((v + 1) % 3))),
                 v);
    }
    for (int v = 0; v <= 3; ++v)
        QCOMPARE(int(terrainContourLabelModeFromKey(terrainContourLabelModeKey(v),
                                                    TerrainContourLabelMode((v + 1) % 4))),
                 v);
    for (int v = 0; v <= 1; ++v)
        QCOMPARE(
            int(terrainContourLabelPlacementModeFromKey(terrainContourLabelPlacementModeKey(v),
                                                        TerrainContourLabelPlacementMode(1 - v))),
            v);
    // Out-of-range values are written as the first row's keyword.
    QCOMPARE(terrainRasterRenderModeKey(9), QStringLiteral("elevation_continuous"));
    QCOMPARE(terrainContourLabelModeKey(-1), QStringLiteral("major_only"));
    QCOMPARE(pointCloudColorModeKey(7), QStringLiteral("elevation"));
}

void TestTerrainKeys::preset_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    QTest::newRow("viridisLower") << "viridis" << 2;
    QTest::newRow("grayscaleBlanks") << " GRAYSCALE " << 5;
    QTest::newRow("unknownFallback") << "Jet" << 6;
}

void TestTerrainKeys::preset()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    QCOMPARE(int(presetFromName(name, ColormapPreset::Custom)), expected);
    // Every name the writer emits reads back as itself.
    for (int v = 0; v <= 6; ++v)
        QCOMPARE(int(presetFromName(presetName(ColormapPreset(v)), ColormapPreset::Custom)), v);
}

void TestTerrainKeys::colorFromJson_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QColor>("fallback");
    QTest::addColumn<QColor>("expected");
    const QColor halfRed(255, 0, 0, 128);
    QTest::newRow("hexText") << QJsonObject{{"c", "#3366cc"}} << halfRed
                             << QColor(0x33, 0x66, 0xcc);
    QTest::newRow("noColourKeepsFallbackAlpha")
        << QJsonObject{{"c", "nocolour"}} << halfRed << halfRed;
    QTest::newRow("missingKeyOpaqueFallback") << QJsonObject{} << halfRed << QColor(255, 0, 0);
    QTest::newRow("numberIsMissing") << QJsonObject{{"c", 5}} << halfRed << QColor(255, 0, 0);
    QTest::newRow("svgName") << QJsonObject{{"c", "green"}} << halfRed << QColor(0, 128, 0);
}

void TestTerrainKeys::colorFromJson()
{
    QFETCH(QJsonObject, object);
    QFETCH(QColor, fallback);
    QFETCH(QColor, expected);
    const QColor c = Corva::colorFromJson(object, QStringLiteral("c"), fallback);
    QCOMPARE(c.rgba(), expected.rgba());
}

QTEST_GUILESS_MAIN(TestTerrainKeys)
#include "tst_terrainkeys.moc"
