#include "model/file/polylinetextjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Corva;

namespace {

QList<PolylineData> readPolylines(const QByteArray& json)
{
    QList<PolylineData> out;
    readPolylineList(QJsonDocument::fromJson(json).array(), out);
    return out;
}

QList<TextData> readTexts(const QByteArray& json)
{
    QList<TextData> out;
    readCadTextList(QJsonDocument::fromJson(json).array(), out);
    return out;
}

PolylineData threePoints(QList<double> bulges)
{
    PolylineData p;
    p.points = {Vec3{0, 0, 0}, Vec3{10, 0, 1}, Vec3{10, 10, 2}};
    p.bulges = bulges;
    return p;
}

} // namespace

class TestPolylineTextJson : public QObject
{
    Q_OBJECT

private slots:
    void polylineEmpty();
    void polylineIds();
    void polylineBulges_data();
    void polylineBulges();
    void polylineSkippedPointDropsBulges();
    void polylineProjection_data();
    void polylineProjection();
    void polylineColour_data();
    void polylineColour();
    void polylineRoundTrip();
    void textEmpty();
    void textIds();
    void textFactors_data();
    void textFactors();
    void textAlignment_data();
    void textAlignment();
    void textLayerAndAttachment();
    void textRoundTrip();
    void schemaDelimiter_data();
    void schemaDelimiter();
    void schemaKeys();
};

void TestPolylineTextJson::polylineEmpty()
{
    QCOMPARE(polylineListToJson({}), QJsonArray());
    QVERIFY(readPolylines("{}").isEmpty());
}

void TestPolylineTextJson::polylineIds()
{
    const auto lines = readPolylines(R"([{"id":""},{},{"id":"cad_polyline_1"},{"id":" K "}])");
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0].id, QStringLiteral("CAD_POLYLINE_1"));
    QCOMPARE(lines[1].id, QStringLiteral("CAD_POLYLINE_2"));
    QCOMPARE(lines[2].id, QStringLiteral("CAD_POLYLINE_3"));
    QCOMPARE(lines[3].id, QStringLiteral("K"));
}

void TestPolylineTextJson::polylineBulges_data()
{
    QTest::addColumn<QList<double>>("bulges");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QList<double>>("readBack");
    QTest::newRow("onlyLastBends") << QList<double>{0, 0, 0.5} << false << QList<double>{};
    QTest::newRow("firstBends") << QList<double>{0.5, 0, 0} << true << QList<double>{0.5, 0, 0};
    QTest::newRow("wrongLength") << QList<double>{0.5, 0} << false << QList<double>{};
    QTest::newRow("none") << QList<double>{} << false << QList<double>{};
}

void TestPolylineTextJson::polylineBulges()
{
    QFETCH(QList<double>, bulges);
    QFETCH(bool, written);
    QFETCH(QList<double>, readBack);
    const QJsonObject o = polylineToJson(threePoints(bulges));
    QCOMPARE(o.contains("bulges"), written);
    QList<PolylineData> back;
    readPolylineList(QJsonArray{o}, back);
    QCOMPARE(back.value(0).bulges, readBack);
    QCOMPARE(back.value(0).points.size(), 3);
}

void TestPolylineTextJson::polylineSkippedPointDropsBulges()
{
    const auto lines = readPolylines(R"([{"points":[[0,0],[5],[1,2,3]],"bulges":[0.5,0,0]},
                          {"points":[[0,0],[1,1]],"bulges":["x",0]},
                          {"points":[[0,0],[1,1]],"bulges":[0.25,"x"]}])");
    QCOMPARE(lines[0].points.size(), 2);
    QCOMPARE(lines[0].points[0], (Vec3{0, 0, 0}));
    QCOMPARE(lines[0].points[1], (Vec3{1, 2, 3}));
    QVERIFY(lines[0].bulges.isEmpty());
    QVERIFY(lines[1].bulges.isEmpty());
    QCOMPARE(lines[2].bulges, (QList<double>{0.25, 0.0}));
}

void TestPolylineTextJson::polylineProjection_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("category");
    QTest::newRow("firstType") << "street_projection_first"
                               << ""
                               << "first";
    QTest::newRow("plainType") << "street_projection"
                               << ""
                               << "normal";
    QTest::newRow("bySource") << ""
                              << "street_projection"
                              << "normal";
    QTest::newRow("notProjection") << "polyline"
                                   << "manual"
                                   << "";
}

void TestPolylineTextJson::polylineProjection()
{
    QFETCH(QString, type);
    QFETCH(QString, source);
    QFETCH(QString, category);
    const QJsonObject o{{"type", type}, {"source_type", source}};
    QList<PolylineData> back;
    readPolylineList(QJsonArray{o}, back);
    QCOMPARE(back[0].projection_category, category);
    const QJsonObject written = polylineToJson(back[0]);
    QCOMPARE(written.contains("projection_category"), !category.isEmpty());
    if (!category.isEmpty())
        QCOMPARE(written.value("projection_category").toString(), category);
    QVERIFY(!written.contains("projection_street_text"));
}

void TestPolylineTextJson::polylineColour_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("badHexUsesComponents")
        << QByteArray(R"([{"color_hex":"nocolour","color_r":10,"color_g":20,"color_b":30}])")
        << QList<int>{10, 20, 30};
    QTest::newRow("hexWins") << QByteArray(R"([{"color_hex":"#0a141e","color_r":1}])")
                             << QList<int>{10, 20, 30};
    QTest::newRow("partialComponents")
        << QByteArray(R"([{"color_r":10,"color_g":20}])") << QList<int>{-1, -1, -1};
    QTest::newRow("componentsClamped")
        << QByteArray(R"([{"color_r":999,"color_g":0,"color_b":1}])") << QList<int>{255, 0, 1};
}

void TestPolylineTextJson::polylineColour()
{
    QFETCH(QByteArray, json);
    QFETCH(QList<int>, expected);
    const PolylineData p = readPolylines(json).value(0);
    QCOMPARE((QList<int>{p.color_r, p.color_g, p.color_b}), expected);
}

void TestPolylineTextJson::polylineRoundTrip()
{
    PolylineData p = threePoints({0.5, -0.25, 0});
    p.id = "PL1";
    p.display_name = "Eje";
    p.type = "street_projection";
    p.source_type = "street_projection";
    p.projection_category = "first";
    p.projection_street_text = "  Jr. Lima ";
    p.layer = "Sin capa";
    p.is_visible = false;
    p.color_r = 1;
    p.color_g = 2;
    p.color_b = 3;
    p.stroke_width = 0.3;
    p.linetype_override = 2;
    p.linetype_scale_override = 1.5;
    p.has_fill = true;
    p.fill_alpha = 100;
    p.label_offsets = QJsonObject{{"0", QJsonArray{1, 2}}};
    const QByteArray bytes = QJsonDocument(polylineListToJson({p})).toJson();
    const PolylineData b = readPolylines(bytes).value(0);
    QCOMPARE(b.id, p.id);
    QCOMPARE(b.display_name, p.display_name);
    QCOMPARE(b.type, p.type);
    QCOMPARE(b.source_type, p.source_type);
    QCOMPARE(b.projection_category, QStringLiteral("first"));
    QCOMPARE(b.projection_street_text, QStringLiteral("Jr. Lima"));
    QCOMPARE(b.layer, QStringLiteral("0"));
    QCOMPARE(b.is_visible, false);
    QCOMPARE((QList<int>{b.color_r, b.color_g, b.color_b}), (QList<int>{1, 2, 3}));
    QCOMPARE(b.stroke_width, 0.3);
    QCOMPARE(b.linetype_override, 2);
    QCOMPARE(b.linetype_scale_override, 1.5);
    QVERIFY(b.has_fill);
    QCOMPARE((QList<int>{b.fill_r, b.fill_g, b.fill_b, b.fill_alpha}),
             (QList<int>{200, 200, 200, 100}));
    QCOMPARE(b.points, p.points);
    QCOMPARE(b.bulges, p.bulges);
    QCOMPARE(b.label_offsets, p.label_offsets);
}

void TestPolylineTextJson::textEmpty()
{
    QVERIFY(cadTextListToJson({}).isEmpty());
    QVERIFY(readTexts("[]").isEmpty());
}

void TestPolylineTextJson::textIds()
{
    const auto texts =
        readTexts(R"([5, {"id":""}, {"id":"T"}, {"id":"t"}, {"id":"CAD_TEXT_5"}, {"id":"T"}])");
    QCOMPARE(texts.size(), 5);
    QCOMPARE(texts[0].id, QStringLiteral("CAD_TEXT_2"));
    QCOMPARE(texts[1].id, QStringLiteral("T"));
    QCOMPARE(texts[2].id, QStringLiteral("CAD_TEXT_4"));
    QCOMPARE(texts[3].id, QStringLiteral("CAD_TEXT_5"));
    QCOMPARE(texts[4].id, QStringLiteral("CAD_TEXT_6"));
    const auto taken = readTexts(R"([{"id":"CAD_TEXT_2"},{"id":"CAD_TEXT_2"}])");
    QCOMPARE(taken[1].id, QStringLiteral("CAD_TEXT_2_2"));
}

void TestPolylineTextJson::textFactors_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<double>("widthFactor");
    QTest::addColumn<double>("lineSpacing");
    QTest::newRow("zero") << QByteArray(R"({"width_factor":0,"line_spacing_factor":0.4})") << 1.0
                          << 1.0;
    QTest::newRow("negative") << QByteArray(R"({"width_factor":-1,"line_spacing_factor":0.5})")
                              << 1.0 << 0.5;
    QTest::newRow("absent") << QByteArray(R"({})") << 1.0 << 1.0;
    QTest::newRow("kept") << QByteArray(R"({"width_factor":0.8,"line_spacing_factor":1.5})") << 0.8
                          << 1.5;
}

void TestPolylineTextJson::textFactors()
{
    QFETCH(QByteArray, object);
    QFETCH(double, widthFactor);
    QFETCH(double, lineSpacing);
    const TextData t = readTexts("[" + object + "]").value(0);
    QCOMPARE(t.width_factor, widthFactor);
    QCOMPARE(t.line_spacing_factor, lineSpacing);
}

void TestPolylineTextJson::textAlignment_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("centerCaps") << " CENTER "
                                << "center";
    QTest::newRow("right") << "Right"
                           << "right";
    QTest::newRow("justify") << "justify"
                             << "left";
}

void TestPolylineTextJson::textAlignment()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QList<TextData> texts;
    readCadTextList(QJsonArray{QJsonObject{{"alignment", stored}}}, texts);
    QCOMPARE(texts.value(0).alignment, expected);
    TextData empty;
    empty.alignment.clear();
    QCOMPARE(cadTextToJson(empty).value("alignment").toString(), QStringLiteral("left"));
}

void TestPolylineTextJson::textLayerAndAttachment()
{
    const auto texts = readTexts(R"([{}, {"layer":""}, {"attachment_point":12}])");
    QCOMPARE(texts[0].layer, QStringLiteral("Textos"));
    QCOMPARE(texts[1].layer, QStringLiteral("0"));
    QCOMPARE(texts[0].attachment_point, 7);
    QCOMPARE(texts[2].attachment_point, 12);
    QVERIFY(!cadTextToJson(texts[0]).contains("attachment_point"));
    QCOMPARE(cadTextToJson(texts[2]).value("attachment_point").toInt(), 12);
    QVERIFY(!cadTextToJson(texts[0]).contains("bold"));
    QVERIFY(!cadTextToJson(texts[0]).contains("italic"));
}

void TestPolylineTextJson::textRoundTrip()
{
    TextData t;
    t.id = "T9";
    t.content = "Mz. A\nLote 1";
    t.pos = Vec3{1, 2, 3};
    t.height = 1.75;
    t.width = 20;
    t.width_factor = 0.9;
    t.line_spacing_factor = 1.2;
    t.rotation = 45;
    t.font_family = "Calibri";
    t.alignment = "right";
    t.bold = true;
    t.italic = true;
    t.color_hex = " #FF0000 ";
    t.source_type = "dxf";
    t.layer = "ROTULOS";
    t.is_visible = false;
    t.attachment_point = 5;
    t.cad_text_data = QJsonObject{{"cad_vertical_anchor", "middle"}};
    const TextData b = readTexts(QJsonDocument(cadTextListToJson({t})).toJson()).value(0);
    QCOMPARE(b.id, t.id);
    QCOMPARE(b.content, t.content);
    QCOMPARE(b.pos, t.pos);
    QCOMPARE(b.height, t.height);
    QCOMPARE(b.width, t.width);
    QCOMPARE(b.width_factor, t.width_factor);
    QCOMPARE(b.line_spacing_factor, t.line_spacing_factor);
    QCOMPARE(b.rotation, t.rotation);
    QCOMPARE(b.font_family, t.font_family);
    QCOMPARE(b.alignment, t.alignment);
    QVERIFY(b.bold && b.italic);
    QCOMPARE(b.color_hex, QStringLiteral("#FF0000"));
    QCOMPARE(b.source_type, t.source_type);
    QCOMPARE(b.layer, t.layer);
    QCOMPARE(b.is_visible, false);
    QCOMPARE(b.attachment_point, 5);
    QCOMPARE(b.cad_text_data, t.cad_text_data);
}

void TestPolylineTextJson::schemaDelimiter_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QChar>("expected");
    QTest::newRow("semicolon") << QJsonValue(";") << QChar(';');
    QTest::newRow("empty") << QJsonValue("") << QChar(',');
    QTest::newRow("twoCharacters") << QJsonValue("|;") << QChar('|');
    QTest::newRow("tab") << QJsonValue("\t") << QChar('\t');
    QTest::newRow("number") << QJsonValue(5) << QChar(',');
}

void TestPolylineTextJson::schemaDelimiter()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QChar, expected);
    QCOMPARE(surveyCsvSchemaFromJson(QJsonObject{{"delimiter", stored}}).delimiter, expected);
}

void TestPolylineTextJson::schemaKeys()
{
    SurveyCsvSchema s;
    s.column_order = {"PUNTO", "ESTE", "NORTE", "COTA"};
    s.id_header = "PUNTO";
    s.east_header = "ESTE";
    s.north_header = "NORTE";
    s.z_header = "COTA";
    s.delimiter = ';';
    SurveyCsvSchema empty;
    QMap<QString, SurveyCsvSchema> byLayer{{"Relleno", s}, {"Vacio", empty}};
    QJsonObject root;
    writeSurveyCsvSchemas(empty, byLayer, root);
    QVERIFY(!root.contains("puntos_csv_schema"));
    QCOMPARE(root.value("puntos_csv_schemas_by_layer").toObject().keys(), QStringList{"Relleno"});
    writeSurveyCsvSchemas(s, {}, root);
    QCOMPARE(surveyCsvSchemaToJson(s).size(), 9);

    // Entries without a column order are ignored; keys are filed canonically.
    root.insert("puntos_csv_schemas_by_layer",
                QJsonObject{{" Relleno ", surveyCsvSchemaToJson(s)},
                            {"Vacio", surveyCsvSchemaToJson(empty)}});
    SurveyCsvSchema readDefault;
    QMap<QString, SurveyCsvSchema> readLayers{{"old", s}};
    readSurveyCsvSchemas(root, readDefault, readLayers);
    QCOMPARE(readDefault, s);
    QCOMPARE(readLayers.keys(), QStringList{"Relleno"});
    QCOMPARE(readLayers.value("Relleno"), s);

    readSurveyCsvSchemas(QJsonObject{}, readDefault, readLayers);
    QVERIFY(readDefault.column_order.isEmpty());
    QCOMPARE(readDefault.delimiter, QChar(','));
    QVERIFY(readLayers.isEmpty());
}

QTEST_GUILESS_MAIN(TestPolylineTextJson)
#include "tst_polylinetextjson.moc"
