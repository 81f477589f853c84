#include "model/file/basegeometryjson.h"
#include "model/file/entitysectionsjson.h"
#include "model/file/layersjson.h"
#include "model/file/roadcrosssectionjson.h"
#include "model/file/supportpointcalloutjson.h"
#include "model/file/surveypointjson.h"
#include "model/project/project.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

Project richProject(const QString& folder)
{
    Project p;
    LineData line;
    line.id = "B1";
    line.layer = "VIAS";
    Vertex v;
    v.pos = Vec3{1, 2, 3};
    line.vertices = {v};
    p.lineas_data = {line};
    SurveyPoint sp;
    sp.nombre = "P1";
    p.puntos_topograficos = {sp};
    p.puntos_csv_schema.column_order = {"P", "E", "N"};
    PolylineData pl;
    pl.id = "PL";
    pl.points = {Vec3{0, 0, 0}, Vec3{1, 0, 0}};
    p.polylines_data = {pl};
    TextData t;
    t.id = "T1";
    t.content = "Texto";
    p.textos_cad_data = {t};
    DimensionData d;
    d.id = "D1";
    p.cotas_data = {d};
    OrthomosaicLayer o;
    o.id = "O1";
    o.source_path = folder + "/img/orto.tif";
    p.ortomosaicos_data = {o};
    TerrainRasterLayer r;
    r.id = "R1";
    r.source_path = folder + "/dem.tif";
    p.terrain_rasters = {r};
    PointCloudLayer c;
    c.id = "C1";
    c.source_path = "/otra/nube.laz";
    p.point_cloud_layers = {c};
    p.terrain_tin_surface.vertices = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}};
    p.terrain_tin_surface.triangles = {TerrainTinTriangle{0, 1, 2}};
    TerrainContourLine cl;
    cl.major = true;
    cl.points = {QPointF(0, 0), QPointF(1, 1)};
    p.terrain_contours.lines = {cl};
    p.terrain_workflow_settings.interval = 0.5;
    LayerDef layer;
    layer.name = "CURVAS_INDICE";
    layer.color = QColor(10, 20, 30);
    layer.stroke_width = 0.8;
    p.capas = {layer};
    return p;
}

} // namespace

class TestEntitySectionsFile : public QObject
{
    Q_OBJECT

private slots:
    void projectSurvivesSaveAndOpen();
    void malformedSections_data();
    void malformedSections();
    void malformedEntityRecords_data();
    void malformedEntityRecords();
};

void TestEntitySectionsFile::projectSurvivesSaveAndOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("proyecto.cvx");
    const Project p = richProject(dir.path());
    const QJsonObject root = p.serializeToJsonObject(path);
    QCOMPARE(root["ortomosaicos_data"][0]["source_path"].toString(),
             QStringLiteral("img/orto.tif"));
    QVERIFY(root.contains("terrain_workflow_settings"));
    QVERIFY(root.contains("capas"));
    QVERIFY(p.saveToJson(path));

    Project back;
    QVERIFY(back.loadFromJson(path));
    QCOMPARE(back.lineas_data.size(), 1);
    QCOMPARE(back.lineas_data[0].vertices[0].pos, (Vec3{1, 2, 3}));
    QCOMPARE(back.puntos_topograficos.value(0).uuid, p.puntos_topograficos[0].uuid);
    QCOMPARE(back.puntos_csv_schema, p.puntos_csv_schema);
    QCOMPARE(back.polylines_data.value(0).points, p.polylines_data[0].points);
    QCOMPARE(back.textos_cad_data.value(0).content, QStringLiteral("Texto"));
    QCOMPARE(back.cotas_data.value(0).id, QStringLiteral("D1"));
    QCOMPARE(back.ortomosaicos_data.value(0).source_path, p.ortomosaicos_data[0].source_path);
    QCOMPARE(back.terrain_rasters.value(0).source_path, p.terrain_rasters[0].source_path);
    QCOMPARE(back.point_cloud_layers.value(0).source_path, QStringLiteral("/otra/nube.laz"));
    QCOMPARE(back.terrain_tin_surface.triangles, p.terrain_tin_surface.triangles);
    QCOMPARE(back.terrain_contours.lines.size(), 1);
    QCOMPARE(back.terrain_workflow_settings.interval, 0.5);
    // The layer table is read after the terrain sections and wins for the index contours.
    QCOMPARE(back.terrain_contour_style.major_color, QColor(10, 20, 30));
    QCOMPARE(back.terrain_contour_style.major_width, 0.8);
    QVERIFY(back.layerByName("VIAS"));
    QVERIFY(back.layerByName("curvas_indice"));
}

void TestEntitySectionsFile::malformedSections_data()
{
    QTest::addColumn<QByteArray>("root");
    QTest::newRow("sectionsOfWrongType")
        << QByteArray(R"({"polylines_data":{},"textos_cad_data":7,"cotas_styles":"x",
            "cotas_data":{},"ortomosaicos_data":"a","terrain_rasters":null,
            "point_cloud_layers":true,"terrain_tin_surface":[],"terrain_contours":5,
            "terrain_workflow_settings":"s","terrain_contour_style":[1],
            "puntos_csv_schema":3,"puntos_csv_schemas_by_layer":[],"lotizacion_dinamica":1})");
    QTest::newRow("elementsOfWrongType")
        << QByteArray(R"({"polylines_data":[1,null,"x",[]],"textos_cad_data":[[],{}],
            "cotas_data":[1,{"start":"x"}],"terrain_rasters":[1,{}],
            "terrain_contours":{"lines":[1,{"points":5}],"summary":[]},
            "terrain_tin_surface":{"vertices":{},"triangles":[[1e300,-1e300,"a"]]}})");
    QTest::newRow("hugeAndNonFiniteLikeNumbers")
        << QByteArray(R"({"point_cloud_layers":[{"point_count":1e308,"point_size":-1e308,
            "opacity":1e308}],"terrain_rasters":[{"hillshade_azimuth_deg":-1e308,
            "raster_width":1e12}],"cotas_data":[{"text_height":1e308,"offset":1e308}]})");
}

void TestEntitySectionsFile::malformedSections()
{
    QFETCH(QByteArray, root);
    const QJsonDocument doc = QJsonDocument::fromJson(root);
    QVERIFY(doc.isObject());
    Project p;
    p.clear();
    readEntitySectionsAfterCallouts(doc.object(), p, QStringLiteral("/tmp/x/proyecto.cvx"));
    // Whatever the input, the invariants of the loaded state hold.
    QCOMPARE(p.cotas_styles.size(), 2);
    for (const PointCloudLayer& l : p.point_cloud_layers) {
        QVERIFY(l.point_size >= 0.5 && l.point_size <= 8.0);
        QVERIFY(l.opacity >= 0.0 && l.opacity <= 1.0);
    }
    for (const TerrainRasterLayer& r : p.terrain_rasters) {
        QVERIFY(r.hillshade_azimuth_deg >= 0.0 && r.hillshade_azimuth_deg <= 360.0);
        QVERIFY(!r.id.isEmpty());
    }
    for (const TerrainTinTriangle& t : p.terrain_tin_surface.triangles)
        QCOMPARE(t.a, -1);
    for (const PolylineData& pl : p.polylines_data)
        QVERIFY(pl.id.startsWith("CAD_POLYLINE_"));
}

void TestEntitySectionsFile::malformedEntityRecords_data()
{
    QTest::addColumn<QByteArray>("root");
    QTest::newRow("baseGeometryWrongTypes") << QByteArray(
        R"({"lineas_data":[1,null,{"vertices":{}},{"id":7,"vertices":[1,"x",
            {"pos":"a","id":{},"bulge":"b","pos_pre_conversion":[1]}],
            "color_rgb":[1e300,"x",true],"attr_names":"x","attr_values":[1],"solid_fill":7,
            "hatch":[],"leader":3,"name_callout":5,"subtipo":{},"radius":"r",
            "geometry_type":[],"layer":{}}]})");
    QTest::newRow("baseGeometryHugeRing") << QByteArray(
        R"({"lineas_data":[{"source_type":"manual_circle_radius","vertices":[
            {"pos":[1e308,1e308]},{"pos":[-1e308,1e308]},{"pos":[1e308,-1e308]},
            {"pos":[-1e308,-1e308]},{"pos":[1e308,0]},{"pos":[0,1e308]},{"pos":[-1e308,0]},
            {"pos":[0,-1e308]},{"pos":[1e307,1e307]},{"pos":[-1e307,1e307]},
            {"pos":[1e307,-1e307]},{"pos":[-1e307,-1e307]}]}]})");
    QTest::newRow("surveyPointsWrongTypes") << QByteArray(
        R"({"puntos_topograficos":[1,{"uuid":5,"id":[],"pos":[1],"label_slot":1e12,
            "label_offset":[1e308,"x"],"extra":[1],"_origin":"x","lat":"a","lon":{},
            "color_hex":5,"color_r":1e300,"color_g":-1e300,"color_b":"x","point_radius":-1e308},
            {"uuid":"not-a-uuid"},{"uuid":"UUID:"}]})");
    QTest::newRow("roadsAndCalloutsWrongTypes") << QByteArray(
        R"({"secciones_viales_data":[1,{"start":[1e308,1e308],"end":[-1e308,-1e308],
            "code":5,"marker_part_line_ids":{"a":1}}],
            "support_point_callouts_data":[1,{"point":"x","label_pos":[1],
            "coord_decimals":1e12,"elev_decimals":-1e12,"text_height":-1e308,
            "symbol_style":5,"font_family":[],"layer":{}}]})");
    QTest::newRow("legacySectionsOfWrongType")
        << QByteArray(R"({"road_cross_sections":"x","puntos_apoyo_data":{"a":{}}})");
    QTest::newRow("layersWrongTypes") << QByteArray(
        R"({"capas":[1,{"name":5,"color":7,"linetype_scale":-1e308,"draw_order":1e12,
            "linetype":[]},{"name":"CURVAS_INDICE","stroke_width":"w","color":"nocolour"}],
            "capas_semanticas":[1,{"key":"area_labels","color":[],"host_layer":7},
            {"key":5}]})");
    QTest::newRow("layerSectionsOfWrongType")
        << QByteArray(R"({"capas":{"name":"A"},"capas_semanticas":"x"})");

    // Thousands of records that all claim the same identifier, interleaved with records that
    // already hold the identifiers the repair would make up.
    QJsonArray lines;
    QJsonArray points;
    const QString uuid = QStringLiteral("0b7e2f4c-1d2a-4c3b-9e8f-123456789abc");
    for (int i = 0; i < 3000; ++i) {
        lines.append(QJsonObject{
            {"id", i % 2 ? QStringLiteral("a") : QStringLiteral("cad_base_%1").arg(i + 2)}});
        points.append(QJsonObject{{"uuid", uuid}});
    }
    QTest::newRow("manyRepeatedIds")
        << QJsonDocument(QJsonObject{{"lineas_data", lines}, {"puntos_topograficos", points}})
               .toJson(QJsonDocument::Compact);
}

void TestEntitySectionsFile::malformedEntityRecords()
{
    QFETCH(QByteArray, root);
    const QJsonDocument doc = QJsonDocument::fromJson(root);
    QVERIFY(doc.isObject());
    const QJsonObject o = doc.object();
    Project p;
    p.clear();
    readBaseGeometryList(o.value("lineas_data"), p.lineas_data);
    readSurveyPointList(o.value("puntos_topograficos"), p.puntos_topograficos);
    readRoadCrossSections(o, p.secciones_viales_data);
    readSupportPointCallouts(o, p.support_point_callouts_data);
    readLayerSections(o, p);

    // Every element of an entity array gives one record, with a unique identifier.
    QCOMPARE(p.lineas_data.size(), o.value("lineas_data").toArray().size());
    QSet<QString> ids;
    for (const LineData& l : p.lineas_data) {
        QVERIFY(!l.id.isEmpty());
        QVERIFY2(!ids.contains(l.id.toCaseFolded()), qPrintable(l.id));
        ids.insert(l.id.toCaseFolded());
        QVERIFY(!l.layer.isEmpty());
        QVERIFY(l.attr_names.size() == l.attr_values.size());
    }
    QCOMPARE(p.puntos_topograficos.size(), o.value("puntos_topograficos").toArray().size());
    QSet<QString> uuids;
    for (const SurveyPoint& sp : p.puntos_topograficos) {
        QCOMPARE(sp.uuid.size(), 36);
        QVERIFY(!uuids.contains(sp.uuid));
        uuids.insert(sp.uuid);
        QVERIFY(sp.label_slot >= -1 && sp.label_slot <= 7);
        QVERIFY(sp.point_radius >= 0.0);
        QVERIFY(sp.color_r <= 255 && sp.color_g <= 255 && sp.color_b <= 255);
    }
    for (const RoadCrossSectionRecord& r : p.secciones_viales_data) {
        QVERIFY(!r.code.isEmpty());
        QVERIFY(std::isfinite(r.width) && r.width >= 0.0);
        QVERIFY(std::isfinite(r.measured_width) && r.measured_width >= 0.0);
    }
    for (const SupportPointCallout& c : p.support_point_callouts_data) {
        QVERIFY(c.coord_decimals >= 0 && c.coord_decimals <= 8);
        QVERIFY(c.elev_decimals >= 0 && c.elev_decimals <= 8);
        QVERIFY(c.text_height >= 0.05);
        QVERIFY(!c.font_family.isEmpty());
        QVERIFY(!c.layer.isEmpty());
    }
    for (const LayerDef& l : p.capas) {
        QVERIFY(!l.name.isEmpty());
        QVERIFY(l.color.isValid());
        QVERIFY(l.linetype_scale >= 0.05 && l.linetype_scale <= 100.0);
    }
    for (const SemanticLayerState& s : p.capas_semanticas)
        QVERIFY(!s.key.isEmpty());
}

QTEST_GUILESS_MAIN(TestEntitySectionsFile)
#include "tst_entitysectionsfile.moc"
