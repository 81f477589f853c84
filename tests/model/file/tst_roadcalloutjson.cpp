#include "model/file/roadcrosssectionjson.h"
#include "model/file/supportpointcalloutjson.h"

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

QList<RoadCrossSectionRecord> readRoads(const QByteArray& root)
{
    QList<RoadCrossSectionRecord> records;
    readRoadCrossSections(parse(root), records);
    return records;
}

SupportPointCallout readCallout(const QByteArray& object)
{
    return supportPointCalloutFromJson(parse(object));
}

} // namespace

class TestRoadCalloutJson : public QObject
{
    Q_OBJECT

private slots:
    void codeForIndex_data();
    void codeForIndex();
    void roadSectionKeys();
    void roadCodes();
    void roadWidths_data();
    void roadWidths();
    void roadProfileType();
    void roadRoundTrip();
    void roadIdLists();
    void calloutSectionKeys();
    void calloutLabelPosition_data();
    void calloutLabelPosition();
    void calloutEnumerations_data();
    void calloutEnumerations();
    void calloutNumbers_data();
    void calloutNumbers();
    void calloutHeights();
    void calloutLayer();
    void calloutRoundTrip();
};

void TestRoadCalloutJson::codeForIndex_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("code");
    QTest::newRow("first") << 0 << "A-A";
    QTest::newRow("fourth") << 3 << "D-D";
    QTest::newRow("last letter") << 25 << "Z-Z";
    QTest::newRow("27th") << 26 << "A1-A1";
    QTest::newRow("54th") << 53 << "B2-B2";
}

void TestRoadCalloutJson::codeForIndex()
{
    QFETCH(int, n);
    QFETCH(QString, code);
    QCOMPARE(roadCrossSectionCodeForIndex(n), code);
}

void TestRoadCalloutJson::roadSectionKeys()
{
    const auto both = readRoads(
        R"({"secciones_viales_data":[{"id":"new"}],"road_cross_sections":[{"id":"old"},{"id":"o2"}]})");
    QCOMPARE(both.size(), 1);
    QCOMPARE(both[0].id, QStringLiteral("new"));
    const auto legacy = readRoads(R"({"road_cross_sections":[{"id":"old"}, 5]})");
    QCOMPARE(legacy.size(), 1);
    QCOMPARE(legacy[0].id, QStringLiteral("old"));
    QVERIFY(readRoads(R"({})").isEmpty());
    QVERIFY(readRoads(R"({"secciones_viales_data":"x"})").isEmpty());
    QVERIFY(roadCrossSectionListToJson({}).isEmpty());
}

void TestRoadCalloutJson::roadCodes()
{
    QByteArray json = R"({"secciones_viales_data":[{"code":"  b-b "},{},{},{})";
    for (int i = 0; i < 23; ++i)
        json += ",{}";
    json += "]}";
    const auto records = readRoads(json);
    QCOMPARE(records.size(), 27);
    QCOMPARE(records[0].code, QStringLiteral("B-B"));
    QCOMPARE(records[3].code, QStringLiteral("D-D"));
    QCOMPARE(records[26].code, QStringLiteral("A1-A1"));
}

void TestRoadCalloutJson::roadWidths_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("measured");
    QTest::newRow("fromPoints") << QByteArray(R"({"start":[0,0],"end":[3,4]})") << 5.0 << 5.0;
    QTest::newRow("rawWidth") << QByteArray(R"({"start":[0,0],"end":[3,4],"raw_width":4.5})") << 5.0
                              << 4.5;
    QTest::newRow("measuredWins") << QByteArray(
                                         R"({"end":[3,4],"raw_width":4.5,"measured_width":4.25})")
                                  << 5.0 << 4.25;
    QTest::newRow("negativeWidth")
        << QByteArray(R"({"width":-2,"measured_width":-1})") << 0.0 << 0.0;
    QTest::newRow("shortStart") << QByteArray(R"({"start":[7],"end":[6,8]})") << 10.0 << 10.0;
}

void TestRoadCalloutJson::roadWidths()
{
    QFETCH(QByteArray, object);
    QFETCH(double, width);
    QFETCH(double, measured);
    const RoadCrossSectionRecord r = roadCrossSectionFromJson(parse(object), 0);
    QCOMPARE(r.width, width);
    QCOMPARE(r.measured_width, measured);
}

void TestRoadCalloutJson::roadProfileType()
{
    QCOMPARE(roadCrossSectionFromJson(parse(R"({"profile_type":"Avanzada"})"), 0).profile_type,
             QStringLiteral("advanced"));
    QCOMPARE(roadCrossSectionFromJson(parse(R"({})"), 0).profile_type,
             QStringLiteral("simple_basic"));
    RoadCrossSectionRecord r;
    QVERIFY(!roadCrossSectionToJson(r).contains("profile_type"));
    r.profile_config = QJsonObject{{"lanes", 2}};
    QCOMPARE(roadCrossSectionToJson(r).value("profile_type").toString(),
             QStringLiteral("simple_basic"));
    r.measured_width = 0.0;
    QVERIFY(!roadCrossSectionToJson(r).contains("measured_width"));
}

void TestRoadCalloutJson::roadRoundTrip()
{
    RoadCrossSectionRecord r;
    r.id = "rs1";
    r.code = "C-C";
    r.start = QPointF(10, 20);
    r.end = QPointF(13, 24);
    r.width = 6.5;
    r.measured_width = 5.0;
    r.source_type = "auto";
    r.line_entity_id = "L1";
    r.width_label_text_id = " T3 ";
    r.created_at = "2026-01-01T00:00:00Z";
    r.profile_type = "advanced";
    r.profile_config = QJsonObject{{"k", 1}};
    r.marker_style = " flecha ";
    r.marker_halo = true;
    r.marker_part_line_ids = {"a", "b"};
    r.marker_part_text_ids = {"t"};
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{"secciones_viales_data", roadCrossSectionListToJson({r})}})
            .toJson();
    const RoadCrossSectionRecord b = readRoads(bytes).value(0);
    QCOMPARE(b.id, r.id);
    QCOMPARE(b.code, r.code);
    QCOMPARE(b.start, r.start);
    QCOMPARE(b.end, r.end);
    QCOMPARE(b.width, 6.5);
    QCOMPARE(b.measured_width, 5.0);
    QCOMPARE(b.source_type, r.source_type);
    QCOMPARE(b.line_entity_id, r.line_entity_id);
    QCOMPARE(b.width_label_text_id, r.width_label_text_id);
    QCOMPARE(b.start_label_text_id, QString());
    QCOMPARE(b.created_at, r.created_at);
    QCOMPARE(b.profile_type, r.profile_type);
    QCOMPARE(b.profile_config, r.profile_config);
    QCOMPARE(b.marker_style, QStringLiteral("flecha"));
    QVERIFY(b.marker_halo);
    QVERIFY(!b.marker_flip);
    QCOMPARE(b.marker_part_line_ids, r.marker_part_line_ids);
    QCOMPARE(b.marker_part_text_ids, r.marker_part_text_ids);
}

void TestRoadCalloutJson::roadIdLists()
{
    const RoadCrossSectionRecord r =
        roadCrossSectionFromJson(parse(R"({"marker_part_line_ids":[1,"L2"]})"), 0);
    QCOMPARE(r.marker_part_line_ids, (QStringList{QString(), "L2"}));
}

void TestRoadCalloutJson::calloutSectionKeys()
{
    QList<SupportPointCallout> both;
    readSupportPointCallouts(
        parse(R"({"support_point_callouts_data":[{"id":"n"}],"puntos_apoyo_data":[{"id":"o"}]})"),
        both);
    QCOMPARE(both.size(), 1);
    QCOMPARE(both[0].id, QStringLiteral("n"));
    QList<SupportPointCallout> legacy;
    readSupportPointCallouts(parse(R"({"puntos_apoyo_data":[{"id":"o"},"x"]})"), legacy);
    QCOMPARE(legacy.size(), 1);
    QCOMPARE(legacy[0].id, QStringLiteral("o"));
}

void TestRoadCalloutJson::calloutLabelPosition_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::newRow("missing") << QByteArray(R"({"point":[100,200,35]})") << 112.0 << 208.0 << 35.0;
    QTest::newRow("twoElements") << QByteArray(R"({"point":[100,200,35],"label_pos":[150,250]})")
                                 << 150.0 << 250.0 << 35.0;
    QTest::newRow("three") << QByteArray(R"({"point":[100,200,35],"label_pos":[1,2,3]})") << 1.0
                           << 2.0 << 3.0;
    QTest::newRow("one") << QByteArray(R"({"point":[100,200,35],"label_pos":[1]})") << 112.0
                         << 208.0 << 35.0;
}

void TestRoadCalloutJson::calloutLabelPosition()
{
    QFETCH(QByteArray, object);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QCOMPARE(readCallout(object).label_pos, (Vec3{x, y, z}));
}

void TestRoadCalloutJson::calloutEnumerations_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("None") << "symbol_style"
                          << "None"
                          << "ninguno";
    QTest::newRow("SIN_SIMBOLO") << "symbol_style"
                                 << "SIN_SIMBOLO"
                                 << "ninguno";
    QTest::newRow("Ningun") << "symbol_style"
                            << "Ningun"
                            << "ninguno";
    QTest::newRow("BM") << "symbol_style"
                        << "BM"
                        << "bm";
    QTest::newRow("accented") << "symbol_style"
                              << "geodésico"
                              << "geodesico";
    QTest::newRow("Rectangular") << "box_style"
                                 << "Rectangular"
                                 << "rectangular";
    QTest::newRow("otherBox") << "box_style"
                              << "redonda"
                              << "biselada";
    QTest::newRow("arialNarrow") << "font_family"
                                 << "arial narrow"
                                 << "Arial";
    QTest::newRow("blankFont") << "font_family"
                               << "  "
                               << "Arial";
    QTest::newRow("arialBlack") << "font_family"
                                << "Arial Black"
                                << "Arial Black";
    QTest::newRow("ORTHOMETRIC") << "elevation_mode"
                                 << "ORTHOMETRIC"
                                 << "orthometric";
    QTest::newRow("otherMode") << "elevation_mode"
                               << "geoid"
                               << "manual";
}

void TestRoadCalloutJson::calloutEnumerations()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const SupportPointCallout c = supportPointCalloutFromJson(QJsonObject{{key, stored}});
    const QJsonObject written = supportPointCalloutToJson(c);
    QCOMPARE(written.value(key).toString(), expected);
}

void TestRoadCalloutJson::calloutNumbers_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<double>("textHeight");
    QTest::addColumn<double>("symbolSize");
    QTest::addColumn<int>("coordDecimals");
    QTest::addColumn<int>("elevDecimals");
    QTest::newRow("defaults") << QByteArray("{}") << 0.7 << 0.0 << 4 << 3;
    QTest::newRow("smallHeight") << QByteArray(R"({"text_height":0.01,"symbol_size":-3})") << 0.05
                                 << 0.0 << 4 << 3;
    QTest::newRow("decimalsHigh") << QByteArray(R"({"coord_decimals":12,"elev_decimals":-1})")
                                  << 0.7 << 0.0 << 8 << 0;
    QTest::newRow("decimalsFraction")
        << QByteArray(R"({"coord_decimals":2.5})") << 0.7 << 0.0 << 4 << 3;
}

void TestRoadCalloutJson::calloutNumbers()
{
    QFETCH(QByteArray, object);
    QFETCH(double, textHeight);
    QFETCH(double, symbolSize);
    QFETCH(int, coordDecimals);
    QFETCH(int, elevDecimals);
    const SupportPointCallout c = readCallout(object);
    QCOMPARE(c.text_height, textHeight);
    QCOMPARE(c.symbol_size, symbolSize);
    QCOMPARE(c.coord_decimals, coordDecimals);
    QCOMPARE(c.elev_decimals, elevDecimals);
}

void TestRoadCalloutJson::calloutHeights()
{
    const SupportPointCallout implied = readCallout(R"({"orthometric_height":31.25})");
    QVERIFY(implied.has_orthometric_height);
    QCOMPARE(implied.orthometric_height, 31.25);
    QVERIFY(!implied.has_ellipsoidal_height);
    const SupportPointCallout off =
        readCallout(R"({"orthometric_height":31.25,"has_orthometric_height":false,"scale":2})");
    QVERIFY(!off.has_orthometric_height);
    QCOMPARE(off.orthometric_height, 31.25);
    const QJsonObject written = supportPointCalloutToJson(off);
    QVERIFY(!written.contains("orthometric_height"));
    QCOMPARE(written.value("scale").toDouble(), 1.0);
}

void TestRoadCalloutJson::calloutLayer()
{
    QCOMPARE(readCallout(R"({"layer":"  "})").layer, QStringLiteral("0"));
    QCOMPARE(readCallout(R"({})").layer, QStringLiteral("Puntos de apoyo"));
    QCOMPARE(readCallout(R"({"layer":" Apoyo "})").layer, QStringLiteral("Apoyo"));
}

void TestRoadCalloutJson::calloutRoundTrip()
{
    SupportPointCallout c;
    c.id = "c1";
    c.name = "PG-01";
    c.point = Vec3{1, 2, 3};
    c.label_pos = Vec3{4, 5, 6};
    c.symbol_style = "bm";
    c.box_style = "rectangular";
    c.font_family = "Calibri";
    c.text_height = 1.5;
    c.symbol_size = 2.0;
    c.text_color_hex = "ByLayer";
    c.symbol_color_hex = "#112233";
    c.coord_decimals = 2;
    c.elev_decimals = 1;
    c.show_coordinates = false;
    c.elevation_mode = "ellipsoidal";
    c.has_ellipsoidal_height = true;
    c.ellipsoidal_height = 55.5;
    c.layer = "Apoyo";
    c.is_visible = false;
    QList<SupportPointCallout> back;
    readSupportPointCallouts(
        QJsonObject{{"support_point_callouts_data", supportPointCalloutListToJson({c})}}, back);
    QCOMPARE(back.size(), 1);
    const SupportPointCallout& b = back[0];
    QCOMPARE(b.id, c.id);
    QCOMPARE(b.name, c.name);
    QCOMPARE(b.point, c.point);
    QCOMPARE(b.label_pos, c.label_pos);
    QCOMPARE(b.symbol_style, c.symbol_style);
    QCOMPARE(b.box_style, c.box_style);
    QCOMPARE(b.font_family, c.font_family);
    QCOMPARE(b.text_height, c.text_height);
    QCOMPARE(b.symbol_size, c.symbol_size);
    QCOMPARE(b.text_color_hex, c.text_color_hex);
    QCOMPARE(b.symbol_color_hex, c.symbol_color_hex);
    QCOMPARE(b.coord_decimals, 2);
    QCOMPARE(b.elev_decimals, 1);
    QCOMPARE(b.show_coordinates, false);
    QCOMPARE(b.elevation_mode, c.elevation_mode);
    QVERIFY(b.has_ellipsoidal_height);
    QCOMPARE(b.ellipsoidal_height, 55.5);
    QCOMPARE(b.layer, c.layer);
    QCOMPARE(b.is_visible, false);
}

QTEST_GUILESS_MAIN(TestRoadCalloutJson)
#include "tst_roadcalloutjson.moc"
