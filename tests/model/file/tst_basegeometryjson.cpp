#include "model/entities/dxfleader.h"
#include "model/file/basegeometryjson.h"
#include "model/entities/modelleader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

QJsonArray parseArray(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

QList<LineData> readAll(const QJsonValue& section)
{
    QList<LineData> lines;
    readBaseGeometryList(section, lines);
    return lines;
}

LineData readOne(const char* json)
{
    const QList<LineData> lines = readAll(parseArray(json));
    return lines.value(0);
}

Vertex vertexAt(double x, double y, double z = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, z};
    return v;
}

LineData ringOfCircle(int count, double r, const QString& source)
{
    LineData line;
    line.source_type = source;
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * M_PI * i / count;
        line.vertices.append(vertexAt(100.0 + r * std::cos(a), 200.0 + r * std::sin(a), 7.0));
    }
    return line;
}

} // namespace

class TestBaseGeometryJson : public QObject
{
    Q_OBJECT

private slots:
    void emptySection();
    void identifiers_data();
    void identifiers();
    void geometryType_data();
    void geometryType();
    void defaultsNotWritten();
    void roundTrip();
    void readRepairs_data();
    void readRepairs();
    void colourRgb_data();
    void colourRgb();
    void fillRules_data();
    void fillRules();
    void vertexReading_data();
    void vertexReading();
    void nonObjectElement();
    void subtypeStates();
    void layerNames_data();
    void layerNames();
    void manualCircle_data();
    void manualCircle();
    void circleRecordKind();
    void leaderRebuiltOnVertices();
};

void TestBaseGeometryJson::emptySection()
{
    QCOMPARE(baseGeometryListToJson({}), QJsonArray());
    QVERIFY(readAll(QJsonArray()).isEmpty());
    QVERIFY(readAll(QJsonValue(5)).isEmpty());
    QVERIFY(readAll(QJsonValue()).isEmpty());
}

void TestBaseGeometryJson::identifiers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("caseCollision") << QByteArray(R"([{"id":"A"},{"id":"a"},{"id":" "}])")
                                   << QStringList{"A", "CAD_BASE_2", "CAD_BASE_3"};
    QTest::newRow("generatedTakenGetsSuffix")
        << QByteArray(R"([{"id":"x"},{"id":"cad_base_3"},{"id":""}])")
        << QStringList{"x", "cad_base_3", "CAD_BASE_3_2"};
    QTest::newRow("suffixWalksOn")
        << QByteArray(
               R"([{"id":"q"},{"id":"CAD_BASE_5"},{"id":"CAD_BASE_5_2"},{"id":"z"},{"id":"Q"}])")
        << QStringList{"q", "CAD_BASE_5", "CAD_BASE_5_2", "z", "CAD_BASE_5_3"};
    QTest::newRow("trimmed") << QByteArray(R"([{"id":"  L1 "}])") << QStringList{"L1"};
}

void TestBaseGeometryJson::identifiers()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, expected);
    const QList<LineData> lines = readAll(QJsonDocument::fromJson(json).array());
    QStringList ids;
    for (const LineData& l : lines)
        ids << l.id;
    QCOMPARE(ids, expected);
}

void TestBaseGeometryJson::geometryType_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("circleBlanks") << QJsonValue(" Circle ") << "circle";
    QTest::newRow("polygon") << QJsonValue(" Polygon ") << "polygon";
    QTest::newRow("point") << QJsonValue("POINT") << "point";
    QTest::newRow("arcIsPolyline") << QJsonValue("arc") << "polyline";
    QTest::newRow("number") << QJsonValue(3) << "polyline";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "polyline";
}

void TestBaseGeometryJson::geometryType()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QString, expected);
    QJsonObject o;
    if (!stored.isUndefined())
        o.insert("geometry_type", stored);
    QCOMPARE(readAll(QJsonArray{o}).value(0).geometry_type, expected);
}

void TestBaseGeometryJson::defaultsNotWritten()
{
    LineData line;
    line.geometry_type.clear();
    line.stroke_width = 0.0;
    const QJsonObject o = baseGeometryToJson(line);
    QCOMPARE(o.value("geometry_type").toString(), QStringLiteral("polyline"));
    for (const char* key : {"end_angle",
                            "start_angle",
                            "minor_ratio",
                            "radius",
                            "major_axis_x",
                            "color_aci",
                            "color_rgb",
                            "stroke_width",
                            "polyline_width",
                            "linetype_override",
                            "linetype_scale_override",
                            "solid_fill",
                            "has_fill",
                            "hatch",
                            "leader",
                            "name_callout",
                            "subtipo",
                            "projection_category",
                            "attr_names",
                            "entity_type",
                            "point_label"})
        QVERIFY2(!o.contains(key), key);
    for (const char* key : {"id", "vertices", "display_name", "layer", "source_type", "is_visible",
                            "fill_uses_entity_color"})
        QVERIFY2(o.contains(key), key);
    const LineData back = readAll(QJsonArray{o}).value(0);
    QCOMPARE(back.end_angle, 360.0);
    QCOMPARE(back.start_angle, 0.0);
    QCOMPARE(back.minor_ratio, 1.0);
    QCOMPARE(back.radius, 0.0);
    QCOMPARE(back.stroke_width, 0.0);
}

void TestBaseGeometryJson::roundTrip()
{
    LineData line;
    line.id = "L7";
    line.display_name = "Eje";
    line.layer = "VIAS";
    line.source_type = "street_projection";
    line.geometry_type = "polyline";
    line.entity_type = "LWPOLYLINE";
    line.is_visible = false;
    line.color_aci = 3;
    line.color_r = 10;
    line.color_g = 20;
    line.color_b = 30;
    line.stroke_width = 0.35;
    line.polyline_width = 1.5;
    line.linetype_override = 4;
    line.linetype_scale_override = 2.0;
    line.start_angle = 10.0;
    line.end_angle = 200.0;
    line.major_axis_x = 3.0;
    line.major_axis_y = 0.0;
    line.minor_ratio = 0.5;
    line.radius = 4.0;
    line.point_label = " P ";
    line.point_description = "desc";
    line.projection_category = "first";
    line.projection_street_text = "Av. Grau";
    line.attr_names = {"a", "b"};
    line.attr_values = {"1", "2"};
    line.subtipo = "vereda";
    line.fill_uses_entity_color = true;
    line.has_fill = true;
    line.fill_r = 1;
    line.fill_g = 2;
    line.fill_b = 3;
    line.fill_alpha = 4;
    line.name_callout.show = true;
    Vertex a = vertexAt(1.5, 2.5, 3.5);
    a.id = "P1";
    a.bulge = 0.25;
    a.pos_pre_conversion = Vec3{9, 8, 7};
    line.vertices = {a, vertexAt(4, 5)};

    const QJsonArray written = baseGeometryListToJson({line});
    const QByteArray bytes = QJsonDocument(written).toJson();
    const LineData back = readAll(QJsonDocument::fromJson(bytes).array()).value(0);
    QCOMPARE(back.id, line.id);
    QCOMPARE(back.display_name, line.display_name);
    QCOMPARE(back.layer, line.layer);
    QCOMPARE(back.source_type, line.source_type);
    QCOMPARE(back.geometry_type, line.geometry_type);
    QCOMPARE(back.entity_type, line.entity_type);
    QCOMPARE(back.is_visible, false);
    QCOMPARE(back.color_aci, 3);
    QCOMPARE(back.color_r, 10);
    QCOMPARE(back.color_g, 20);
    QCOMPARE(back.color_b, 30);
    QCOMPARE(back.stroke_width, 0.35);
    QCOMPARE(back.polyline_width, 1.5);
    QCOMPARE(back.linetype_override, 4);
    QCOMPARE(back.linetype_scale_override, 2.0);
    QCOMPARE(back.start_angle, 10.0);
    QCOMPARE(back.end_angle, 200.0);
    QCOMPARE(back.major_axis_x, 3.0);
    QCOMPARE(back.minor_ratio, 0.5);
    QCOMPARE(back.radius, 4.0);
    QCOMPARE(back.point_label, line.point_label);
    QCOMPARE(back.point_description, line.point_description);
    QCOMPARE(back.projection_category, QStringLiteral("first"));
    QCOMPARE(back.projection_street_text, line.projection_street_text);
    QCOMPARE(back.attr_names, line.attr_names);
    QCOMPARE(back.attr_values, line.attr_values);
    QCOMPARE(back.subtipo, line.subtipo);
    QCOMPARE(back.fill_uses_entity_color, true);
    QCOMPARE(back.has_fill, true);
    QCOMPARE(back.fill_r, 1);
    QCOMPARE(back.fill_alpha, 4);
    QVERIFY(back.name_callout == line.name_callout);
    QCOMPARE(back.vertices.size(), 2);
    QCOMPARE(back.vertices[0].pos, a.pos);
    QCOMPARE(back.vertices[0].id, QStringLiteral("P1"));
    QCOMPARE(back.vertices[0].bulge, 0.25);
    QCOMPARE(back.vertices[0].pos_pre_conversion, a.pos_pre_conversion);
    QVERIFY(!back.vertices[1].pos_pre_conversion);
    QVERIFY(back.vertices[0].qa_vertex_id != a.qa_vertex_id);
}

void TestBaseGeometryJson::readRepairs_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("negativePolylineWidth")
        << QByteArray(R"([{"polyline_width":-3}])") << "polyline_width"
        << "0";
    QTest::newRow("absentStrokeWidthIsZero") << QByteArray(R"([{}])") << "stroke_width"
                                             << "0";
    QTest::newRow("fractionalAciIsDefault") << QByteArray(R"([{"color_aci":2.5}])") << "color_aci"
                                            << "-1";
    QTest::newRow("hugeLinetypeIsDefault")
        << QByteArray(R"([{"linetype_override":4294967296}])") << "linetype_override"
        << "-1";
    QTest::newRow("streetProjectionBlankCategory")
        << QByteArray(R"([{"source_type":"street_projection","projection_category":" "}])")
        << "projection_category"
        << "normal";
    QTest::newRow("capitalStreetProjectionKeepsBlank")
        << QByteArray(R"([{"source_type":"Street_projection","projection_category":" "}])")
        << "projection_category"
        << " ";
    QTest::newRow("attrLengthMismatch")
        << QByteArray(R"([{"attr_names":["a","b"],"attr_values":["1","2","3"]}])") << "attr_count"
        << "0";
    QTest::newRow("attrValuesAloneIgnored")
        << QByteArray(R"([{"attr_values":["1"]}])") << "attr_count"
        << "0";
    QTest::newRow("attrNonStringsEmpty")
        << QByteArray(R"([{"attr_names":["a",5],"attr_values":[true,"2"]}])") << "attr_texts"
        << "a,|,2";
}

void TestBaseGeometryJson::readRepairs()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const LineData l = readOne(json.constData());
    QString got;
    if (field == "polyline_width")
        got = QString::number(l.polyline_width);
    else if (field == "stroke_width")
        got = QString::number(l.stroke_width);
    else if (field == "color_aci")
        got = QString::number(l.color_aci);
    else if (field == "linetype_override")
        got = QString::number(l.linetype_override);
    else if (field == "projection_category")
        got = l.projection_category;
    else if (field == "attr_texts")
        got = l.attr_names.join(',') + '|' + l.attr_values.join(',');
    else if (field == "attr_count")
        got = QString::number(l.attr_names.size() + l.attr_values.size());
    QCOMPARE(got, expected);
}

void TestBaseGeometryJson::colourRgb_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("twoElements") << QByteArray(R"([{"color_rgb":[10,20]}])")
                                 << QList<int>{-1, -1, -1};
    QTest::newRow("fractionGivesMinusOne")
        << QByteArray(R"([{"color_rgb":[10,20.5,30]}])") << QList<int>{10, -1, 30};
    QTest::newRow("notArray") << QByteArray(R"([{"color_rgb":"red"}])") << QList<int>{-1, -1, -1};
    QTest::newRow("four") << QByteArray(R"([{"color_rgb":[1,2,3,4]}])") << QList<int>{1, 2, 3};
}

void TestBaseGeometryJson::colourRgb()
{
    QFETCH(QByteArray, json);
    QFETCH(QList<int>, expected);
    const LineData l = readOne(json.constData());
    QCOMPARE((QList<int>{l.color_r, l.color_g, l.color_b}), expected);
}

void TestBaseGeometryJson::fillRules_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QList<int>>("colour");
    QTest::newRow("emptySolidFill")
        << QByteArray(R"([{"solid_fill":{}}])") << true << QList<int>{200, 200, 200, 255};
    QTest::newRow("solidFillNotObject")
        << QByteArray(R"([{"solid_fill":3}])") << true << QList<int>{200, 200, 200, 255};
    QTest::newRow("hatchHasFillFalseWins")
        << QByteArray(R"([{"hatch":{"p":"ANSI31"},"has_fill":false,"solid_fill":{"r":1}}])")
        << false << QList<int>{1, 200, 200, 255};
    QTest::newRow("hatchWithoutHasFill")
        << QByteArray(R"([{"hatch":{"p":"ANSI31"}}])") << true << QList<int>{200, 200, 200, 255};
    QTest::newRow("emptyHatchIgnoresHasFill")
        << QByteArray(R"([{"hatch":{},"has_fill":false,"solid_fill":{"a":9}}])") << true
        << QList<int>{200, 200, 200, 9};
    QTest::newRow("noFillKeys") << QByteArray(R"([{"has_fill":true}])") << false
                                << QList<int>{200, 200, 200, 255};
}

void TestBaseGeometryJson::fillRules()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, filled);
    QFETCH(QList<int>, colour);
    const LineData l = readOne(json.constData());
    QCOMPARE(l.has_fill, filled);
    QCOMPARE((QList<int>{l.fill_r, l.fill_g, l.fill_b, l.fill_alpha}), colour);
}

void TestBaseGeometryJson::vertexReading_data()
{
    QTest::addColumn<QByteArray>("vertex");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<QString>("label");
    QTest::newRow("oneElementPos") << QByteArray(R"({"pos":[5]})") << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("twoElementPos") << QByteArray(R"({"pos":[1,2]})") << 1.0 << 2.0 << 0.0 << "";
    QTest::newRow("textInPos") << QByteArray(R"({"pos":["a",2,3]})") << 0.0 << 2.0 << 3.0 << "";
    QTest::newRow("numericId") << QByteArray(R"({"id":7})") << 0.0 << 0.0 << 0.0 << "7";
    QTest::newRow("fractionId") << QByteArray(R"({"id":7.25})") << 0.0 << 0.0 << 0.0 << "7.25";
    QTest::newRow("boolId") << QByteArray(R"({"id":true})") << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("stringIdKept") << QByteArray(R"({"id":" P3 "})") << 0.0 << 0.0 << 0.0 << " P3 ";
}

void TestBaseGeometryJson::vertexReading()
{
    QFETCH(QByteArray, vertex);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(QString, label);
    const QByteArray json = "[{\"vertices\":[" + vertex + "]}]";
    const LineData l = readOne(json.constData());
    QCOMPARE(l.vertices.size(), 1);
    QCOMPARE(l.vertices[0].pos, (Vec3{x, y, z}));
    QCOMPARE(l.vertices[0].id, label);
}

void TestBaseGeometryJson::nonObjectElement()
{
    const QList<LineData> lines = readAll(parseArray(R"([5, {"vertices":[3, "x"]}])"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].id, QStringLiteral("CAD_BASE_1"));
    QCOMPARE(lines[0].geometry_type, QStringLiteral("polyline"));
    QCOMPARE(lines[0].layer, QStringLiteral("0"));
    QVERIFY(lines[0].is_visible);
    QVERIFY(lines[0].vertices.isEmpty());
    // Non-object vertices still yield a vertex each.
    QCOMPARE(lines[1].vertices.size(), 2);
}

void TestBaseGeometryJson::subtypeStates()
{
    const QList<LineData> lines =
        readAll(parseArray(R"([{"subtipo":""},{"subtipo":7},{"subtipo":" v "}])"));
    QCOMPARE(lines[0].subtipo, std::optional<QString>(QString()));
    QVERIFY(!lines[1].subtipo);
    QCOMPARE(lines[2].subtipo, std::optional<QString>(QStringLiteral("v")));
    const QJsonObject written = baseGeometryToJson(lines[0]);
    QVERIFY(written.contains("subtipo"));
    QCOMPARE(written.value("subtipo").toString(), QString());
    QVERIFY(!baseGeometryToJson(lines[1]).contains("subtipo"));
}

void TestBaseGeometryJson::layerNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("sinCapa") << "Sin capa"
                             << "0";
    QTest::newRow("blanksTrimmed") << "  Vias "
                                   << "Vias";
}

void TestBaseGeometryJson::layerNames()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    LineData line;
    line.layer = stored;
    const QJsonObject o = baseGeometryToJson(line);
    QCOMPARE(o.value("layer").toString(), stored);
    QCOMPARE(readAll(QJsonArray{o}).value(0).layer, expected);
}

void TestBaseGeometryJson::manualCircle_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("pushOut");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("becomesCircle");
    QTest::newRow("ringOf36") << 36 << 0.0 << "manual_circle_radius" << true;
    QTest::newRow("diameterSource") << 24 << 0.0 << " manual_circle_diameter " << true;
    QTest::newRow("vertexPushedOut") << 36 << 0.05 << "manual_circle_radius" << false;
    QTest::newRow("elevenVertices") << 11 << 0.0 << "manual_circle_radius" << false;
    QTest::newRow("otherSource") << 36 << 0.0 << "dxf" << false;
}

void TestBaseGeometryJson::manualCircle()
{
    QFETCH(int, count);
    QFETCH(double, pushOut);
    QFETCH(QString, source);
    QFETCH(bool, becomesCircle);
    LineData ring = ringOfCircle(count, 10.0, source);
    ring.vertices[0].pos.x += pushOut; // vertex 0 lies due east of the centre
    const LineData back = readAll(baseGeometryListToJson({ring})).value(0);
    if (!becomesCircle) {
        QCOMPARE(back.vertices.size(), count);
        QCOMPARE(back.geometry_type, QStringLiteral("polyline"));
        return;
    }
    QCOMPARE(back.vertices.size(), 1);
    QCOMPARE(back.vertices[0].id, QStringLiteral("C"));
    QVERIFY(std::fabs(back.vertices[0].pos.x - 100.0) < 1e-9);
    QVERIFY(std::fabs(back.vertices[0].pos.y - 200.0) < 1e-9);
    QCOMPARE(back.vertices[0].pos.z, 7.0);
    QVERIFY(std::fabs(back.radius - 10.0) < 1e-9);
    QCOMPARE(back.geometry_type, QStringLiteral("circle"));
    QCOMPARE(back.entity_type, QStringLiteral("CIRCLE"));
    QVERIFY(!back.has_fill);
}

void TestBaseGeometryJson::circleRecordKind()
{
    const QList<LineData> lines = readAll(parseArray(
        R"([{"entity_type":"circle","radius":5,"vertices":[{"pos":[1,2,0]}],"hatch":{"p":1},"has_fill":true},
            {"entity_type":"circle","radius":0}])"));
    QCOMPARE(lines[0].geometry_type, QStringLiteral("circle"));
    QCOMPARE(lines[0].entity_type, QStringLiteral("CIRCLE"));
    QVERIFY(!lines[0].has_fill);
    QCOMPARE(lines[1].geometry_type, QStringLiteral("circle"));
    QCOMPARE(lines[1].entity_type, QStringLiteral("circle"));
}

void TestBaseGeometryJson::leaderRebuiltOnVertices()
{
    LineData line;
    line.leader = QJsonDocument::fromJson(
                      R"({"transform":[2,0,0,2,100,50],"text_pos":[5,5],
                          "branches":[{"points":[[0,0],[1,1]],"dogleg":true}]})")
                      .object();
    line.vertices = {vertexAt(102, 52), vertexAt(104, 54)};
    const QJsonObject leader = baseGeometryToJson(line).value("leader").toObject();
    const QJsonObject branch = leader["branches"][0].toObject();
    QCOMPARE(branch.value("points").toArray(),
             (QJsonArray{QJsonArray{1.0, 1.0}, QJsonArray{2.0, 2.0}}));
    QCOMPARE(branch.value("dogleg").toBool(), false);
    QCOMPARE(leader.value("text_pos").toArray(), (QJsonArray{6.0, 6.0}));
    // A singular transform leaves the stored leader as it is.
    line.leader["transform"] = QJsonArray{0, 0, 0, 0, 0, 0};
    QCOMPARE(ModelLeader::data(line), line.leader);
}

QTEST_GUILESS_MAIN(TestBaseGeometryJson)
#include "tst_basegeometryjson.moc"
