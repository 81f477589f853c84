#include "model/file/rasterlayersjson.h"
#include "model/file/terrainkeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Corva;

namespace {

const QString kProject = QStringLiteral("/data/p1/proyecto.cvx");

QJsonObject parse(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

QList<OrthomosaicLayer> readOrtho(const QByteArray& root)
{
    QList<OrthomosaicLayer> out;
    readOrthomosaicSection(parse(root), kProject, out);
    return out;
}

QList<TerrainRasterLayer> readRasters(const QByteArray& root)
{
    QList<TerrainRasterLayer> out;
    readTerrainRasterSection(parse(root), kProject, out);
    return out;
}

QList<PointCloudLayer> readClouds(const QByteArray& root)
{
    QList<PointCloudLayer> out;
    readPointCloudSection(parse(root), kProject, out);
    return out;
}

OrthomosaicLayer handPlaced()
{
    OrthomosaicLayer l;
    l.manual_placement = true;
    l.manual_world_quad =
        QPolygonF({QPointF(10, 20), QPointF(30, 20), QPointF(30, 50), QPointF(10, 50)});
    return l;
}

} // namespace

class TestRasterLayersJson : public QObject
{
    Q_OBJECT

private slots:
    void emptyListsWriteNothing();
    void orthoKeysAndPaths();
    void orthoOpacity_data();
    void orthoOpacity();
    void orthoConditionalKeys();
    void orthoQuad_data();
    void orthoQuad();
    void orthoControlPoints();
    void orthoRoundTrip();
    void rasterIds();
    void rasterRenderMode_data();
    void rasterRenderMode();
    void rasterNumbers();
    void rasterDefaultsAndOrder();
    void rasterRoundTrip();
    void cloudValues_data();
    void cloudValues();
    void cloudPointCount_data();
    void cloudPointCount();
    void cloudRoundTripAndLegacyPath();
};

void TestRasterLayersJson::emptyListsWriteNothing()
{
    QJsonObject root;
    writeOrthomosaicSection({}, kProject, root);
    writeTerrainRasterSection({}, kProject, root);
    writePointCloudSection({}, kProject, root);
    QVERIFY(root.isEmpty());
    QVERIFY(readOrtho("{}").isEmpty());
    QVERIFY(readRasters("{}").isEmpty());
    QVERIFY(readClouds("{}").isEmpty());
}

void TestRasterLayersJson::orthoKeysAndPaths()
{
    const auto legacy = readOrtho(R"({"orthomosaics_data":[{"id":"o","path":"img/a.tif"}]})");
    QCOMPARE(legacy.size(), 1);
    QCOMPARE(legacy[0].source_path, QStringLiteral("/data/p1/img/a.tif"));
    const auto both = readOrtho(
        R"({"ortomosaicos_data":[{"id":"n","source_path":"rasters/../img/orto.tif","path":"x"},3],
            "orthomosaics_data":[{"id":"o"}]})");
    QCOMPARE(both.size(), 1);
    QCOMPARE(both[0].id, QStringLiteral("n"));
    QCOMPARE(both[0].source_path, QStringLiteral("/data/p1/img/orto.tif"));
    QJsonObject root;
    writeOrthomosaicSection(both, kProject, root);
    QCOMPARE(root["ortomosaicos_data"][0]["source_path"].toString(),
             QStringLiteral("img/orto.tif"));
}

void TestRasterLayersJson::orthoOpacity_data()
{
    QTest::addColumn<double>("held");
    QTest::addColumn<double>("written");
    QTest::newRow("above") << 1.7 << 1.0;
    QTest::newRow("negative") << -0.2 << 0.0;
    QTest::newRow("nan") << std::nan("") << 0.0;
    QTest::newRow("inside") << 0.4 << 0.4;
}

void TestRasterLayersJson::orthoOpacity()
{
    QFETCH(double, held);
    QFETCH(double, written);
    OrthomosaicLayer l;
    l.opacity = held;
    QCOMPARE(l.toJson().value("opacity").toDouble(), written);
    if (std::isfinite(held))
        QCOMPARE(OrthomosaicLayer::fromJson(QJsonObject{{"opacity", held}}).opacity, written);
    QCOMPARE(OrthomosaicLayer::fromJson(QJsonObject{}).opacity, 1.0);
}

void TestRasterLayersJson::orthoConditionalKeys()
{
    OrthomosaicLayer l;
    l.min_x = 5;
    l.max_x = 5;
    l.max_y = 9;
    l.pdf_vectors_only = true;
    const QJsonObject o = l.toJson();
    for (const char* key :
         {"min_x", "max_x", "raster_width", "raster_height", "pdf_page", "pdf_vectors_only",
          "manual_placement", "manual_world_quad", "control_points"})
        QVERIFY2(!o.contains(key), key);
    const OrthomosaicLayer negative =
        OrthomosaicLayer::fromJson(parse(R"({"pdf_page":-3,"pdf_vectors_only":true})"));
    QCOMPARE(negative.pdf_page, 0);
    QVERIFY(!negative.pdf_vectors_only);
    const OrthomosaicLayer page =
        OrthomosaicLayer::fromJson(parse(R"({"pdf_page":2,"pdf_vectors_only":true})"));
    QCOMPARE(page.pdf_page, 2);
    QVERIFY(page.pdf_vectors_only);
    QVERIFY(page.toJson().value("pdf_vectors_only").toBool());
}

void TestRasterLayersJson::orthoQuad_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<int>("corners");
    QTest::addColumn<QList<double>>("extent");
    QTest::newRow("threeCorners")
        << QByteArray(R"({"manual_placement":true,"manual_world_quad":[[0,0],[1,0],[1,1]],
                          "min_x":1,"min_y":2,"max_x":3,"max_y":4})")
        << 0 << QList<double>{1, 2, 3, 4};
    QTest::newRow("fiveCorners") << QByteArray(R"({"manual_placement":true,
                          "manual_world_quad":[[0,0],[1,0],[1,1],[0,1],[2,2]]})")
                                 << 0 << QList<double>{0, 0, 0, 0};
    QTest::newRow("fourCornersPlaced")
        << QByteArray(
               R"({"manual_placement":true,"manual_world_quad":[[10,20],[30,20],[30,50],[10,50]],
                          "min_x":1,"min_y":2,"max_x":3,"max_y":4})")
        << 4 << QList<double>{10, 20, 30, 50};
    QTest::newRow("fourCornersNotPlaced")
        << QByteArray(R"({"manual_world_quad":[[10,20],[30,20],[30,50],[10,50]],
                          "min_x":1,"min_y":2,"max_x":3,"max_y":4})")
        << 4 << QList<double>{1, 2, 3, 4};
    QTest::newRow("shortElementSkipped") << QByteArray(R"({"manual_placement":true,
                          "manual_world_quad":[[10,20],[5],[30,20],[30,50],[10,50]]})")
                                         << 4 << QList<double>{10, 20, 30, 50};
}

void TestRasterLayersJson::orthoQuad()
{
    QFETCH(QByteArray, object);
    QFETCH(int, corners);
    QFETCH(QList<double>, extent);
    const OrthomosaicLayer l = OrthomosaicLayer::fromJson(parse(object));
    QCOMPARE(l.manual_world_quad.size(), corners);
    QCOMPARE((QList<double>{l.min_x, l.min_y, l.max_x, l.max_y}), extent);
}

void TestRasterLayersJson::orthoControlPoints()
{
    const OrthomosaicLayer l = OrthomosaicLayer::fromJson(
        parse(R"({"control_points":[{"image_x":1,"image_y":2,"world_x":"s","world_y":4},
                                    5, {"image_x":1,"image_y":2,"world_x":3}]})"));
    QCOMPARE(l.control_image_points, (QList<QPointF>{QPointF(1, 2), QPointF(0, 0), QPointF(1, 2)}));
    QCOMPARE(l.control_world_points, (QList<QPointF>{QPointF(0, 4), QPointF(0, 0), QPointF(3, 0)}));
    OrthomosaicLayer placed = handPlaced();
    placed.control_image_points = {QPointF(1, 1), QPointF(std::nan(""), 0), QPointF(2, 2)};
    placed.control_world_points = {QPointF(5, 5), QPointF(6, 6)};
    const QJsonArray written = placed.toJson().value("control_points").toArray();
    QCOMPARE(written.size(), 1);
    placed.manual_placement = false;
    QVERIFY(!placed.toJson().contains("control_points"));
    QVERIFY(!placed.toJson().contains("manual_world_quad"));
}

void TestRasterLayersJson::orthoRoundTrip()
{
    OrthomosaicLayer l = handPlaced();
    l.id = "o1";
    l.name = "Orto";
    l.source_path = "/data/p1/img/o.tif";
    l.is_visible = false;
    l.opacity = 0.5;
    l.draw_order = 3;
    l.raster_width = 100;
    l.raster_height = 200;
    l.pdf_page = 1;
    l.pdf_vectors_only = true;
    l.control_image_points = {QPointF(1, 2)};
    l.control_world_points = {QPointF(3, 4)};
    QJsonObject root;
    writeOrthomosaicSection({l}, kProject, root);
    const OrthomosaicLayer b = readOrtho(QJsonDocument(root).toJson()).value(0);
    QCOMPARE(b.id, l.id);
    QCOMPARE(b.name, l.name);
    QCOMPARE(b.source_path, l.source_path);
    QCOMPARE(b.is_visible, false);
    QCOMPARE(b.opacity, 0.5);
    QCOMPARE(b.draw_order, 3);
    QCOMPARE(b.raster_width, 100);
    QCOMPARE(b.raster_height, 200);
    QCOMPARE(b.pdf_page, 1);
    QVERIFY(b.pdf_vectors_only);
    QVERIFY(b.manual_placement);
    QCOMPARE(b.manual_world_quad, l.manual_world_quad);
    QCOMPARE(b.control_image_points, l.control_image_points);
    QCOMPARE(b.control_world_points, l.control_world_points);
    QCOMPARE((QList<double>{b.min_x, b.min_y, b.max_x, b.max_y}), (QList<double>{10, 20, 30, 50}));
}

void TestRasterLayersJson::rasterIds()
{
    const auto rasters =
        readRasters(R"({"terrain_rasters":[{"id":" a "},{"id":"a"},{"id":""},{}]})");
    QCOMPARE(rasters.size(), 4);
    QCOMPARE(rasters[0].id, QStringLiteral("a"));
    QSet<QString> ids;
    for (int i = 1; i < 4; ++i) {
        QVERIFY(rasters[i].id.startsWith("dsm_"));
        QCOMPARE(rasters[i].id.size(), 4 + 36);
        ids.insert(rasters[i].id);
    }
    QCOMPARE(ids.size(), 3);
}

void TestRasterLayersJson::rasterRenderMode_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("slope");
    QTest::newRow("absentNoHillshade") << QByteArray(R"({"hillshade_enabled":false})") << 0 << 0;
    QTest::newRow("absentHillshadeDefault") << QByteArray(R"({})") << 3 << 0;
    QTest::newRow("colourHillshadeCaps")
        << QByteArray(R"({"render_mode":"  COLOUR_HILLSHADE ","slope_unit":"PCT"})") << 3 << 1;
    QTest::newRow("unknownUsesFallback")
        << QByteArray(R"({"render_mode":"relief","hillshade_enabled":false})") << 0 << 0;
    QTest::newRow("slopeClassified")
        << QByteArray(R"({"render_mode":"slope_classified"})") << 5 << 0;
}

void TestRasterLayersJson::rasterRenderMode()
{
    QFETCH(QByteArray, object);
    QFETCH(int, mode);
    QFETCH(int, slope);
    const auto r = readRasters("{\"terrain_rasters\":[" + object + "]}").value(0);
    QCOMPARE(r.render_mode, mode);
    QCOMPARE(r.slope_unit, slope);
    const QJsonObject o = terrainRasterToJson(r);
    QCOMPARE(o.value("render_mode").toString(), terrainRasterRenderModeKey(mode));
}

void TestRasterLayersJson::rasterNumbers()
{
    const auto r = readRasters(R"({"terrain_rasters":[
        {"hillshade_azimuth_deg":400,"classification_interval":0,"hillshade_altitude_deg":-5,
         "hillshade_z_factor":-1,"hillshade_intensity":3,"colormap_preset":"viridis"},
        {"classification_interval":-5,"colormap_preset":"Jet"}]})");
    QCOMPARE(r[0].hillshade_azimuth_deg, 360.0);
    QCOMPARE(r[0].classification_interval, 100.0);
    QCOMPARE(r[0].hillshade_altitude_deg, 0.0);
    QCOMPARE(r[0].hillshade_z_factor, 1.0);
    QCOMPARE(r[0].hillshade_intensity, 1.0);
    QCOMPARE(r[0].colormap_preset, ColormapPreset::Viridis);
    QCOMPARE(terrainRasterToJson(r[0]).value("colormap_preset").toString(),
             QStringLiteral("Viridis"));
    QCOMPARE(r[1].classification_interval, 100.0);
    QCOMPARE(r[1].colormap_preset, ColormapPreset::Terrain);
    TerrainRasterLayer held;
    held.hillshade_azimuth_deg = 400;
    held.hillshade_altitude_deg = std::nan("");
    held.classification_interval = -1;
    const QJsonObject o = terrainRasterToJson(held);
    QCOMPARE(o.value("hillshade_azimuth_deg").toDouble(), 360.0);
    QCOMPARE(o.value("hillshade_altitude_deg").toDouble(), 45.0);
    QCOMPARE(o.value("classification_interval").toDouble(), 100.0);
}

void TestRasterLayersJson::rasterDefaultsAndOrder()
{
    const auto r =
        readRasters(R"({"terrain_rasters":[7,{"id":"a"},{"id":"b","draw_order":9},{"id":"c"}]})");
    QCOMPARE(r.size(), 3);
    QCOMPARE(r[0].draw_order, 0);
    QCOMPARE(r[1].draw_order, 9);
    QCOMPARE(r[2].draw_order, 2);
    QCOMPARE(r[0].opacity, 0.85);
}

void TestRasterLayersJson::rasterRoundTrip()
{
    TerrainRasterLayer l;
    l.id = "dem";
    l.name = "DEM";
    l.source_path = "/elsewhere/dem.tif";
    l.is_visible = false;
    l.opacity = 0.3;
    l.draw_order = 4;
    l.colormap_preset = ColormapPreset::Magma;
    l.invert_colormap = true;
    l.hillshade_enabled = false;
    l.render_mode = 4;
    l.slope_unit = 1;
    l.classification_interval = 2.5;
    l.classification_origin_automatic = false;
    l.classification_origin = 100.5;
    l.hillshade_azimuth_deg = 200;
    l.hillshade_altitude_deg = 30;
    l.hillshade_z_factor = 2;
    l.hillshade_intensity = 0.5;
    l.raster_width = 10;
    l.raster_height = 20;
    l.min_x = 1;
    l.min_y = 2;
    l.max_x = 3;
    l.max_y = 4;
    l.z_min = 5;
    l.z_max = 6;
    l.cell_size_x = 0.5;
    l.cell_size_y = 0.25;
    QJsonObject root;
    writeTerrainRasterSection({l}, kProject, root);
    QCOMPARE(root["terrain_rasters"][0]["source_path"].toString(),
             QStringLiteral("/elsewhere/dem.tif"));
    const TerrainRasterLayer b = readRasters(QJsonDocument(root).toJson()).value(0);
    QCOMPARE(terrainRasterToJson(b), terrainRasterToJson(l));
}

void TestRasterLayersJson::cloudValues_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("mode");
    QTest::newRow("small") << QByteArray(R"({"point_size":0.1,"color_mode":" Solido "})") << 0.5
                           << "#52c4ff" << 2;
    QTest::newRow("large") << QByteArray(R"({"point_size":12,"color_mode":"COTA"})") << 8.0
                           << "#52c4ff" << 0;
    QTest::newRow("missing") << QByteArray(R"({"color_mode":"color"})") << 1.4 << "#52c4ff" << 1;
    QTest::newRow("badColour") << QByteArray(R"({"solid_color":"nocolour","color_mode":"x"})")
                               << 1.4 << "#52c4ff" << 0;
    QTest::newRow("upperRed") << QByteArray(R"({"solid_color":"#FF0000"})") << 1.4 << "#ff0000"
                              << 0;
}

void TestRasterLayersJson::cloudValues()
{
    QFETCH(QByteArray, object);
    QFETCH(double, pointSize);
    QFETCH(QString, colour);
    QFETCH(int, mode);
    const PointCloudLayer l = readClouds("{\"point_cloud_layers\":[" + object + "]}").value(0);
    QCOMPARE(l.point_size, pointSize);
    QCOMPARE(pointCloudToJson(l).value("solid_color").toString(), colour);
    QCOMPARE(l.color_mode, mode);
    QCOMPARE(l.opacity, 0.85);
}

void TestRasterLayersJson::cloudPointCount_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("twelveDigitString") << QByteArray(R"("123456789012")") << qint64(123456789012);
    QTest::newRow("fraction") << QByteArray("2.9") << qint64(2);
    QTest::newRow("negativeFraction") << QByteArray("-2.9") << qint64(-2);
    QTest::newRow("bool") << QByteArray("true") << qint64(0);
    QTest::newRow("badString") << QByteArray(R"("12x")") << qint64(0);
    QTest::newRow("huge") << QByteArray("1e30") << std::numeric_limits<qint64>::max();
}

void TestRasterLayersJson::cloudPointCount()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, expected);
    const auto l = readClouds("{\"point_cloud_layers\":[{\"point_count\":" + value + "}]}");
    QCOMPARE(qint64(l.value(0).point_count), expected);
}

void TestRasterLayersJson::cloudRoundTripAndLegacyPath()
{
    const auto legacy =
        readClouds(R"({"point_cloud_layers":[{"path":"nubes/a.laz"},{"id":"b"},"x"]})");
    QCOMPARE(legacy.size(), 2);
    QCOMPARE(legacy[0].source_path, QStringLiteral("/data/p1/nubes/a.laz"));
    QCOMPARE(legacy[1].draw_order, 1);
    PointCloudLayer l = legacy[0];
    l.point_size = 20;
    l.has_rgb = true;
    l.point_count = 1234567;
    QJsonObject root;
    writePointCloudSection({l}, kProject, root);
    const QJsonObject o = root["point_cloud_layers"][0].toObject();
    QCOMPARE(o.value("source_path").toString(), QStringLiteral("nubes/a.laz"));
    QCOMPARE(o.value("point_size").toDouble(), 8.0);
    const PointCloudLayer b = readClouds(QJsonDocument(root).toJson()).value(0);
    QCOMPARE(b.source_path, l.source_path);
    QCOMPARE(b.point_count, l.point_count);
    QVERIFY(b.has_rgb);
    QCOMPARE(b.point_size, 8.0);
}

QTEST_GUILESS_MAIN(TestRasterLayersJson)
#include "tst_rasterlayersjson.moc"
