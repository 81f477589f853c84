#include "model/entities/dimension/dimensiongroupjson.h"
#include "model/file/dimensionjson.h"
#include "model/project/project.h"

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

Project load(const QByteArray& json)
{
    Project p;
    p.cotas_styles.clear();
    readDimensionSections(parse(json), p);
    return p;
}

QStringList styleIds(const Project& p)
{
    QStringList ids;
    for (const DimensionStyleData& s : p.cotas_styles)
        ids << s.id;
    return ids;
}

} // namespace

class TestDimensionJson : public QObject
{
    Q_OBJECT

private slots:
    void builtInStylesWhenNoneUsable_data();
    void builtInStylesWhenNoneUsable();
    void styleIdsMadeUnique();
    void defaultIdCaseMismatch();
    void styleRepairs_data();
    void styleRepairs();
    void styleLegacyTextOnly();
    void writeLeavesProjectUnchanged();
    void dimensionReading_data();
    void dimensionReading();
    void dimensionTextOverride();
    void dimensionPoints();
    void dimensionColour();
    void dimensionRoundTrip();
    void groupsLegacyKeys();
};

void TestDimensionJson::builtInStylesWhenNoneUsable_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("absent") << QByteArray(R"({"cotas_default_style_id":"x"})");
    QTest::newRow("empty") << QByteArray(R"({"cotas_styles":[]})");
    QTest::newRow("nonObjects") << QByteArray(R"({"cotas_styles":[1,"a",null]})");
    QTest::newRow("notArray") << QByteArray(R"({"cotas_styles":{"id":"a"}})");
}

void TestDimensionJson::builtInStylesWhenNoneUsable()
{
    QFETCH(QByteArray, json);
    const Project p = load(json);
    QCOMPARE(styleIds(p), (QStringList{"dim_line_default", "dim_text_only_default"}));
    QCOMPARE(p.cotas_default_style_id, QStringLiteral("dim_line_default"));
    QVERIFY(!p.cotas_styles[0].text_only);
    QVERIFY(p.cotas_styles[1].text_only);
    QVERIFY(p.cotas_styles[1].suppress_dimension_line_2);
}

void TestDimensionJson::styleIdsMadeUnique()
{
    const Project p = load(R"({"cotas_styles":[{"id":"A"},{"id":"a"},{"id":"A"}],
                               "cotas_default_style_id":"a_2"})");
    QCOMPARE(styleIds(p), (QStringList{"A", "a_2", "A_3"}));
    QCOMPARE(p.cotas_default_style_id, QStringLiteral("a_2"));
}

void TestDimensionJson::defaultIdCaseMismatch()
{
    const Project p =
        load(R"({"cotas_styles":[{"id":"S1"},{"id":"S2"}],"cotas_default_style_id":"s2"})");
    QCOMPARE(p.cotas_default_style_id, QStringLiteral("S1"));
}

void TestDimensionJson::styleRepairs_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blankLayer") << QByteArray(R"({"layer":"   "})") << "layer"
                                << "0";
    QTest::newRow("emptyLayer") << QByteArray(R"({"layer":""})") << "layer"
                                << "COTAS";
    QTest::newRow("zeroHeight") << QByteArray(R"({"text_height":0})") << "text_height"
                                << "0.001";
    QTest::newRow("zeroScale") << QByteArray(R"({"overall_scale":0})") << "overall_scale"
                               << "1";
    QTest::newRow("negativeScale") << QByteArray(R"({"overall_scale":-2})") << "overall_scale"
                                   << "1";
    QTest::newRow("blankName") << QByteArray(R"({"name":" "})") << "name"
                               << "Estilo cota 1";
    QTest::newRow("blankId") << QByteArray(R"({"id":""})") << "id"
                             << "dim_style_1";
    QTest::newRow("colourUpper") << QByteArray(R"({"color_hex":"#a0b0c0"})") << "color_hex"
                                 << "#A0B0C0";
    QTest::newRow("badColour") << QByteArray(R"({"color_hex":"nocolour"})") << "color_hex"
                               << "#000000";
}

void TestDimensionJson::styleRepairs()
{
    QFETCH(QByteArray, style);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const Project p = load("{\"cotas_styles\":[" + style + "]}");
    QCOMPARE(p.cotas_styles.size(), 1);
    const DimensionStyleData& s = p.cotas_styles[0];
    const QJsonObject o = dimensionStyleToJson(s);
    QString got;
    if (field == "layer" || field == "name" || field == "id" || field == "color_hex")
        got = o.value(field).toString();
    else if (field == "overall_scale") {
        got = QString::number(s.overall_scale);
        QVERIFY(!o.contains("overall_scale"));
    } else
        got = QString::number(o.value(field).toDouble());
    QCOMPARE(got, expected);
}

void TestDimensionJson::styleLegacyTextOnly()
{
    const Project p = load(R"({"cotas_styles":[{"id":"t","text_only":false,"solo_texto":true}]})");
    const DimensionStyleData& s = p.cotas_styles[0];
    QVERIFY(s.text_only);
    QVERIFY(s.suppress_extension_line_1 && s.suppress_extension_line_2);
    QVERIFY(s.suppress_dimension_line_1 && s.suppress_dimension_line_2);
    DimensionStyleData near = s;
    near.overall_scale = 1.0000000000001;
    QVERIFY(!dimensionStyleToJson(near).contains("overall_scale"));
}

void TestDimensionJson::writeLeavesProjectUnchanged()
{
    Project p;
    p.cotas_styles.clear();
    p.cotas_default_style_id = "gone";
    QJsonObject root;
    writeDimensionSections(p, root);
    QVERIFY(p.cotas_styles.isEmpty());
    QCOMPARE(p.cotas_default_style_id, QStringLiteral("gone"));
    QCOMPARE(root.value("cotas_styles").toArray().size(), 2);
    QCOMPARE(root.value("cotas_default_style_id").toString(), QStringLiteral("dim_line_default"));
    QVERIFY(!root.contains("cotas_data"));
}

void TestDimensionJson::dimensionReading_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<double>("textHeight");
    QTest::addColumn<double>("extensionOffset");
    QTest::addColumn<double>("textOffset");
    QTest::newRow("negativeHeight")
        << QByteArray(R"({"text_height":-4})") << 0.001 << 0.625 << 0.625;
    QTest::newRow("negativeExtension")
        << QByteArray(R"({"extension_offset":-1})") << 2.5 << 0.0 << 0.625;
    QTest::newRow("negativeTextOffset")
        << QByteArray(R"({"text_offset":-3})") << 2.5 << 0.625 << 0.0;
    QTest::newRow("wrongTypes") << QByteArray(R"({"text_height":"9","extension_offset":true})")
                                << 2.5 << 0.625 << 0.625;
}

void TestDimensionJson::dimensionReading()
{
    QFETCH(QByteArray, object);
    QFETCH(double, textHeight);
    QFETCH(double, extensionOffset);
    QFETCH(double, textOffset);
    const DimensionData d = dimensionFromJson(parse(object));
    QCOMPARE(d.text_height, textHeight);
    QCOMPARE(d.extension_offset, extensionOffset);
    QCOMPARE(d.text_offset, textOffset);
}

void TestDimensionJson::dimensionTextOverride()
{
    const DimensionData legacy = dimensionFromJson(parse(R"({"text":"12.5 m"})"));
    QCOMPARE(legacy.text_override, QStringLiteral("12.5 m"));
    QCOMPARE(dimensionToJson(legacy).value("text_override").toString(), QStringLiteral("12.5 m"));
    QVERIFY(!dimensionToJson(legacy).contains("text"));
    const DimensionData both = dimensionFromJson(parse(R"({"text":"a","text_override":"b"})"));
    QCOMPARE(both.text_override, QStringLiteral("b"));
    DimensionData blank;
    blank.text_override = "   ";
    QVERIFY(!dimensionToJson(blank).contains("text_override"));
}

void TestDimensionJson::dimensionPoints()
{
    const DimensionData two = dimensionFromJson(parse(R"({"start":[1,2],"end":[3],"offset":5})"));
    QCOMPARE(two.start, (Vec3{1, 2, 0}));
    QCOMPARE(two.end, Vec3{});
    QVERIFY(!two.has_text_position);
    const DimensionData withText = dimensionFromJson(parse(R"({"text_position":[7,8,9]})"));
    QVERIFY(withText.has_text_position);
    QCOMPARE(withText.text_position, (Vec3{7, 8, 9}));
    QVERIFY(!dimensionToJson(two).contains("text_position"));
}

void TestDimensionJson::dimensionColour()
{
    const DimensionData spaced = dimensionFromJson(parse(R"({"color_hex":"  #112233 "})"));
    QCOMPARE(spaced.color_hex, QStringLiteral("  #112233 "));
    QCOMPARE(dimensionToJson(spaced).value("color_hex").toString(), QStringLiteral("#112233"));
    const DimensionData byLayer = dimensionFromJson(parse(R"({"color_hex":"ByLayer"})"));
    QCOMPARE(dimensionToJson(byLayer).value("color_hex").toString(), QStringLiteral("ByLayer"));
}

void TestDimensionJson::dimensionRoundTrip()
{
    Project p;
    DimensionData d;
    d.id = "D1";
    d.display_name = "Frente";
    d.start = Vec3{1, 2, 3};
    d.end = Vec3{4, 5, 6};
    d.offset = -2.5;
    d.has_text_position = true;
    d.text_position = Vec3{7, 8, 9};
    d.text_override = "X";
    d.text_height = 1.8;
    d.text_offset = 0.3;
    d.extension_offset = 0.2;
    d.extension_extend = 0.9;
    d.lines_arrows.arrow_1 = DimArrowKind::Dot;
    d.lines_arrows.arrow_size = 1.25;
    d.lines_arrows.ext_line_fixed = true;
    d.text_units.unit_decimals = 3;
    d.text_units.suffix = " m";
    d.suppress_dimension_line_1 = true;
    d.color_hex = "ByLayer";
    d.layer = "Sin capa";
    d.is_visible = false;
    d.style_id = "missing_style";
    p.cotas_data = {d};
    QJsonObject root;
    writeDimensionSections(p, root);
    const Project back = load(QJsonDocument(root).toJson());
    QCOMPARE(back.cotas_data.size(), 1);
    const DimensionData& b = back.cotas_data[0];
    QCOMPARE(b.id, d.id);
    QCOMPARE(b.display_name, d.display_name);
    QCOMPARE(b.start, d.start);
    QCOMPARE(b.end, d.end);
    QCOMPARE(b.offset, d.offset);
    QVERIFY(b.has_text_position);
    QCOMPARE(b.text_position, d.text_position);
    QCOMPARE(b.text_override, d.text_override);
    QCOMPARE(b.text_height, d.text_height);
    QCOMPARE(b.text_offset, d.text_offset);
    QCOMPARE(b.extension_offset, d.extension_offset);
    QCOMPARE(b.extension_extend, d.extension_extend);
    QVERIFY(b.lines_arrows == d.lines_arrows);
    QVERIFY(b.text_units == d.text_units);
    QVERIFY(b.suppress_dimension_line_1);
    QVERIFY(!b.suppress_dimension_line_2);
    QCOMPARE(b.color_hex, d.color_hex);
    QCOMPARE(b.layer, QStringLiteral("0"));
    QCOMPARE(b.is_visible, false);
    QCOMPARE(b.style_id, d.style_id);
    QCOMPARE(styleIds(back), styleIds(p));
}

void TestDimensionJson::groupsLegacyKeys()
{
    const DimensionLinesArrows la = readDimensionLinesArrowsJson(
        parse(R"({"arrow":"dot","arrow_2":"closed_filled","tick_size":2})"),
        DimensionLinesArrows());
    QCOMPARE(la.arrow_1, DimArrowKind::Dot);
    QCOMPARE(la.arrow_2, DimArrowKind::ClosedFilled);
    QCOMPARE(la.arrow_size, 2.0);
    const DimensionLinesArrows both = readDimensionLinesArrowsJson(
        parse(R"({"arrow_size":1,"tick_size":2})"), DimensionLinesArrows());
    QCOMPARE(both.arrow_size, 1.0);
    QJsonObject full;
    writeDimensionLinesArrowsJson(full, DimensionLinesArrows(), false);
    writeDimensionTextUnitsJson(full, DimensionTextUnits(), false);
    QCOMPARE(full.size(), 24);
    QJsonObject changed;
    DimensionTextUnits tu;
    tu.prefix = "L=";
    writeDimensionTextUnitsJson(changed, tu, true);
    QCOMPARE(changed.keys(), QStringList{"prefix"});
}

QTEST_GUILESS_MAIN(TestDimensionJson)
#include "tst_dimensionjson.moc"
