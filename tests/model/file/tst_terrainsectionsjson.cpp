#include "model/file/terrainsectionsjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Corva;

namespace {

QJsonObject parse(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

TerrainContourLine lineOf(int points, bool major)
{
    TerrainContourLine l;
    l.major = major;
    for (int i = 0; i < points; ++i)
        l.points.append(QPointF(i, 2 * i));
    return l;
}

} // namespace

class TestTerrainSectionsJson : public QObject
{
    Q_OBJECT

private slots:
    void tinWrittenOnlyWhenComplete();
    void tinReading();
    void contourSummaryRepair();
    void contourLineKeys();
    void contourRoundTrip();
    void settingsAndStyleAlwaysWritten();
    void workflowKeepsCurrentParams();
    void workflowArea_data();
    void workflowArea();
    void labelGuide_data();
    void labelGuide();
    void styleLabelModes_data();
    void styleLabelModes();
    void styleColours();
    void styleStops();
    void styleRoundTrip();
};

void TestTerrainSectionsJson::tinWrittenOnlyWhenComplete()
{
    TerrainTinSurface tin;
    tin.vertices = {Vec3{1, 2, 3}};
    QJsonObject root;
    writeTerrainTinSection(tin, root);
    QVERIFY(root.isEmpty());
    TerrainTinSurface read;
    readTerrainTinSection(root, read);
    QVERIFY(read.is_visible);
    QVERIFY(read.vertices.isEmpty());
    tin.triangles = {TerrainTinTriangle{0, 0, 0}};
    tin.is_visible = false;
    writeTerrainTinSection(tin, root);
    readTerrainTinSection(root, read);
    QCOMPARE(read.vertices, tin.vertices);
    QCOMPARE(read.triangles, tin.triangles);
    QVERIFY(!read.is_visible);
}

void TestTerrainSectionsJson::tinReading()
{
    TerrainTinSurface tin;
    readTerrainTinSection(parse(R"({"terrain_tin_surface":{
        "vertices":[[1,2],[1],[4,5,6],"x"],
        "triangles":[[0,1],[0,1,"a"],[2,1,0,9],[0.5,1,2]]}})"),
                          tin);
    QCOMPARE(tin.vertices, (QList<Vec3>{Vec3{1, 2, 0}, Vec3{4, 5, 6}}));
    QCOMPARE(tin.triangles, (QList<TerrainTinTriangle>{{0, 1, -1}, {2, 1, 0}, {-1, 1, 2}}));
}

void TestTerrainSectionsJson::contourSummaryRepair()
{
    TerrainContourSet set;
    readTerrainContourSection(parse(R"({"terrain_contours":{
        "summary":{"level_count":0,"contour_count":0,"point_count":0},
        "lines":[{"points":[[0,0],[1,1],[2,2],[3,3],[4,4]]},
                 {"points":[[0,0],[1,1],[2,2],[3,3],[4,4],[5,5],[6,6]]},
                 {"points":[[0,0],[1,1],[2,2],[3,3],[4,4],[5,5],[6,6],[7,7],[8,8]]}, 5]}})"),
                              set);
    QCOMPARE(set.lines.size(), 3);
    QCOMPARE(set.contour_count, 3);
    QCOMPARE(set.point_count, 21);
    QCOMPARE(set.level_count, 0);
}

void TestTerrainSectionsJson::contourLineKeys()
{
    TerrainContourSet set;
    QJsonObject root;
    writeTerrainContourSection(set, root);
    QVERIFY(!root.contains("terrain_contours"));
    TerrainContourLine line = lineOf(2, true);
    line.label = "  ";
    set.lines = {line};
    writeTerrainContourSection(set, root);
    const QJsonObject lo = root.value("terrain_contours")["lines"][0].toObject();
    QVERIFY(!lo.contains("label"));
    QVERIFY(!lo.contains("label_indices"));
    QVERIFY(!lo.contains("manual_label_indices"));
    QVERIFY(lo.contains("points"));
}

void TestTerrainSectionsJson::contourRoundTrip()
{
    TerrainContourSet set;
    TerrainContourLine a = lineOf(3, true);
    a.elevation = 102.5;
    a.label = "102.5";
    a.label_indices = {1, 2};
    a.manual_label_indices = {0};
    set.lines = {a, lineOf(4, false)};
    set.level_count = 7;
    set.contour_count = 2;
    set.point_count = 7;
    set.minor_visible = false;
    QJsonObject root;
    writeTerrainContourSection(set, root);
    TerrainContourSet b;
    readTerrainContourSection(parse(QJsonDocument(root).toJson()), b);
    QCOMPARE(b.lines.size(), 2);
    QCOMPARE(b.lines[0].elevation, 102.5);
    QVERIFY(b.lines[0].major);
    QCOMPARE(b.lines[0].label, a.label);
    QCOMPARE(b.lines[0].points, a.points);
    QCOMPARE(b.lines[0].label_indices, a.label_indices);
    QCOMPARE(b.lines[0].manual_label_indices, a.manual_label_indices);
    QCOMPARE(b.level_count, 7);
    QVERIFY(!b.minor_visible);
    QVERIFY(b.major_visible);
}

void TestTerrainSectionsJson::settingsAndStyleAlwaysWritten()
{
    QJsonObject root;
    writeTerrainWorkflowSection(TerrainWorkflowSettings(), root);
    writeTerrainContourStyleSection(TerrainContourStyle(), root);
    QVERIFY(root.contains("terrain_workflow_settings"));
    QVERIFY(root.contains("terrain_contour_style"));
    const QJsonObject w = root.value("terrain_workflow_settings").toObject();
    QCOMPARE(w.value("contour_source_type").toString(), QStringLiteral("unknown"));
    QCOMPARE(w.value("contour_area_type").toString(), QStringLiteral("none"));
    QVERIFY(!w.contains("contour_area"));
    QVERIFY(!w.contains("contour_label_guide"));
    QVERIFY(!w.contains("contour_source_raster_id"));
    const QJsonObject s = root.value("terrain_contour_style").toObject();
    QCOMPARE(s.value("major_color").toString(), QStringLiteral("#ffeb3b"));
    QCOMPARE(s.value("tin_color").toString(), QStringLiteral("#506478"));
    QVERIFY(!s.contains("colormap_custom_stops"));
}

void TestTerrainSectionsJson::workflowKeepsCurrentParams()
{
    TerrainWorkflowSettings s;
    s.interval = 2.5;
    s.filter_method = "median";
    readTerrainWorkflowSection(parse(R"({"terrain_workflow_settings":{
        "contour_source_type":" DSM ","contour_source_raster_id":"  r1 "}})"),
                               s);
    QCOMPARE(s.interval, 2.5);
    QCOMPARE(s.filter_method, QStringLiteral("median"));
    QCOMPARE(s.contour_source_type, 2);
    QCOMPARE(s.contour_source_raster_id, QStringLiteral("r1"));
    readTerrainWorkflowSection(parse(R"({"terrain_workflow_settings":{
        "contour_params":{"interval":-1,"smooth_iterations":3.5},"contour_source_type":"lidar"}})"),
                               s);
    QCOMPARE(s.interval, -1.0);
    QCOMPARE(s.smooth_iterations, 1);
    QCOMPARE(s.contour_source_type, 0);
}

void TestTerrainSectionsJson::workflowArea_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("writtenType");
    QTest::newRow("twoPoints") << QByteArray(R"({"contour_area_type":"freehand",
                                                 "contour_area":[[0,0],[1,1]]})")
                               << 0 << 0 << "none";
    QTest::newRow("rectangular") << QByteArray(R"({"contour_area_type":"rectangular",
                                   "contour_area":[[0,0],[1,0],[1,1],[0,1]]})")
                                 << 1 << 4 << "rectangle";
    QTest::newRow("lassoWithBadPoint") << QByteArray(R"({"contour_area_type":"Lasso",
                                   "contour_area":[[0,0],[1],[1,0],[1,1]]})")
                                       << 2 << 3 << "freehand";
}

void TestTerrainSectionsJson::workflowArea()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, type);
    QFETCH(int, points);
    QFETCH(QString, writtenType);
    TerrainWorkflowSettings s;
    readTerrainWorkflowSection(parse("{\"terrain_workflow_settings\":" + settings + "}"), s);
    QCOMPARE(int(s.contour_area_type), type);
    QCOMPARE(s.contour_area.size(), points);
    QJsonObject root;
    writeTerrainWorkflowSection(s, root);
    const QJsonObject w = root.value("terrain_workflow_settings").toObject();
    QCOMPARE(w.value("contour_area_type").toString(), writtenType);
    QCOMPARE(w.value("contour_area").toArray().size(), points);
}

void TestTerrainSectionsJson::labelGuide_data()
{
    QTest::addColumn<QByteArray>("guide");
    QTest::addColumn<QList<QPointF>>("expected");
    QTest::newRow("repeatedStart")
        << QByteArray("[[0,0],[0,0],[5,0]]") << QList<QPointF>{QPointF(0, 0), QPointF(5, 0)};
    QTest::newRow("allSame") << QByteArray("[[1,1],[1,1]]") << QList<QPointF>{};
    QTest::newRow("stringCoordinates")
        << QByteArray(R"([[0,0],["1","2"],[3,4]])") << QList<QPointF>{QPointF(0, 0), QPointF(3, 4)};
    QTest::newRow("single") << QByteArray("[[2,2]]") << QList<QPointF>{};
}

void TestTerrainSectionsJson::labelGuide()
{
    QFETCH(QByteArray, guide);
    QFETCH(QList<QPointF>, expected);
    TerrainWorkflowSettings s;
    s.contour_label_guide = {QPointF(9, 9), QPointF(8, 8)};
    readTerrainWorkflowSection(
        parse("{\"terrain_workflow_settings\":{\"contour_label_guide\":" + guide + "}}"), s);
    QCOMPARE(s.contour_label_guide, expected);
    QJsonObject root;
    writeTerrainWorkflowSection(s, root);
    QCOMPARE(root["terrain_workflow_settings"].toObject().contains("contour_label_guide"),
             !expected.isEmpty());
}

void TestTerrainSectionsJson::styleLabelModes_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("placement");
    QTest::addColumn<bool>("showLabels");
    QTest::newRow("missing") << QByteArray(R"({"label_mode":"todas"})") << 2 << 0 << true;
    QTest::newRow("noLabelModeKey") << QByteArray(R"({"show_labels":false})") << 0 << 0 << false;
    QTest::newRow("sinEtiquetas") << QByteArray(
                                         R"({"label_mode":"sin_etiquetas","show_labels":true})")
                                  << 3 << 0 << false;
    QTest::newRow("trace") << QByteArray(R"({"label_placement_mode":"trace"})") << 0 << 1 << true;
}

void TestTerrainSectionsJson::styleLabelModes()
{
    QFETCH(QByteArray, style);
    QFETCH(int, mode);
    QFETCH(int, placement);
    QFETCH(bool, showLabels);
    TerrainContourStyle s;
    s.label_mode = 2;
    s.label_placement_mode = 1;
    readTerrainContourStyleSection(parse("{\"terrain_contour_style\":" + style + "}"), s);
    QCOMPARE(s.label_mode, mode);
    QCOMPARE(s.label_placement_mode, placement);
    QCOMPARE(s.show_labels, showLabels);
}

void TestTerrainSectionsJson::styleColours()
{
    TerrainContourStyle s;
    s.minor_color = QColor(1, 2, 3);
    readTerrainContourStyleSection(
        parse(R"({"terrain_contour_style":{"major_color":"#ABCDEF","minor_color":"nocolour",
                  "tin_color":7}})"),
        s);
    QCOMPARE(s.major_color, QColor(0xAB, 0xCD, 0xEF));
    QCOMPARE(s.minor_color, QColor(1, 2, 3));
    QCOMPARE(s.tin_color, QColor(0x50, 0x64, 0x78));
    QJsonObject root;
    writeTerrainContourStyleSection(s, root);
    QCOMPARE(root.value("terrain_contour_style")["major_color"].toString(),
             QStringLiteral("#abcdef"));
}

void TestTerrainSectionsJson::styleStops()
{
    TerrainContourStyle s;
    s.colormap_custom_stops = {TerrainColormapStop{0.5, QColor(Qt::red)}};
    readTerrainContourStyleSection(parse(R"({"terrain_contour_style":{"colormap_custom_stops":[
            {"t":1.5,"color":"#00ff00"},{"t":0.2,"color":"nocolour"},{"t":-1,"color":"blue"},
            {"color":"#ffffff"}, 5]}})"),
                                   s);
    QCOMPARE(s.colormap_custom_stops.size(), 3);
    QCOMPARE(s.colormap_custom_stops[0].t, 1.0);
    QCOMPARE(s.colormap_custom_stops[0].color, QColor(0, 255, 0));
    QCOMPARE(s.colormap_custom_stops[1].t, 0.0);
    QCOMPARE(s.colormap_custom_stops[2].t, 0.0);
}

void TestTerrainSectionsJson::styleRoundTrip()
{
    TerrainContourStyle s;
    s.major_color = QColor(1, 2, 3);
    s.minor_color = QColor(4, 5, 6);
    s.tin_color = QColor(7, 8, 9);
    s.label_text_color = QColor(10, 11, 12);
    s.label_mask_color = QColor(13, 14, 15);
    s.major_width = 0.5;
    s.minor_width = 0.2;
    s.tin_width = 1.5;
    s.label_font_size = 2.0;
    s.label_mask_alpha = 0.5;
    s.show_labels = false;
    s.label_mode = 1;
    s.label_placement_mode = 1;
    s.colormap_preset = ColormapPreset::Plasma;
    s.colormap_enabled = true;
    s.colormap_min_elev = 100;
    s.colormap_max_elev = 200;
    s.colormap_custom_stops = {TerrainColormapStop{0.75, QColor(1, 1, 1)},
                               TerrainColormapStop{0.25, QColor(2, 2, 2)}};
    QJsonObject root;
    writeTerrainContourStyleSection(s, root);
    TerrainContourStyle b;
    readTerrainContourStyleSection(parse(QJsonDocument(root).toJson()), b);
    QVERIFY(b == s);

    TerrainWorkflowSettings w;
    w.interval = 0.5;
    w.index_interval = 2.5;
    w.smooth_iterations = 3;
    w.min_points = 4;
    w.min_length = 5;
    w.filter_method = "combined";
    w.filter_strength = 1.5;
    w.max_labels_per_contour = 6;
    w.tin_raster_cell_size = 0.25;
    w.interpolation_cell_size = 2;
    w.interpolation_power = 3;
    w.tin_max_edge_length = 50;
    w.contour_source_type = 1;
    w.contour_source_raster_id = "r";
    w.contour_area_type = TerrainContourAreaType::Freehand;
    w.contour_area = QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1)});
    w.contour_label_guide = {QPointF(0, 0), QPointF(3, 3)};
    QJsonObject wr;
    writeTerrainWorkflowSection(w, wr);
    TerrainWorkflowSettings wb;
    readTerrainWorkflowSection(parse(QJsonDocument(wr).toJson()), wb);
    QCOMPARE(wb.interval, w.interval);
    QCOMPARE(wb.index_interval, w.index_interval);
    QCOMPARE(wb.smooth_iterations, w.smooth_iterations);
    QCOMPARE(wb.min_points, w.min_points);
    QCOMPARE(wb.min_length, w.min_length);
    QCOMPARE(wb.filter_method, w.filter_method);
    QCOMPARE(wb.filter_strength, w.filter_strength);
    QCOMPARE(wb.max_labels_per_contour, w.max_labels_per_contour);
    QCOMPARE(wb.tin_raster_cell_size, w.tin_raster_cell_size);
    QCOMPARE(wb.interpolation_cell_size, w.interpolation_cell_size);
    QCOMPARE(wb.interpolation_power, w.interpolation_power);
    QCOMPARE(wb.tin_max_edge_length, w.tin_max_edge_length);
    QCOMPARE(wb.contour_source_type, 1);
    QCOMPARE(wb.contour_source_raster_id, w.contour_source_raster_id);
    QCOMPARE(wb.contour_area_type, w.contour_area_type);
    QCOMPARE(wb.contour_area, w.contour_area);
    QCOMPARE(wb.contour_label_guide, w.contour_label_guide);
}

QTEST_GUILESS_MAIN(TestTerrainSectionsJson)
#include "tst_terrainsectionsjson.moc"
