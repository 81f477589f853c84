#include "mainwindow/uistate/canvasstylestate.h"
#include "mainwindow/uistate/projectuistate.h"

#include <QJsonArray>
#include <QTest>

#include <limits>

using namespace Corva;

class TestCanvasStyleState : public QObject
{
    Q_OBJECT

private slots:
    void textStyleFieldsNormalise_data();
    void textStyleFieldsNormalise();
    void emptyTextStyleObjectNormalisesCurrent();
    void wrongTypesKeepCurrentTextStyle();
    void cadStyleKeepsUnknownKeysButWritesOnlyListed();
    void paperLineweightSnaps_data();
    void paperLineweightSnaps();
    void missingAngleColourFollowsBearings();
    void unreadableColourKeepsPrevious();
    void themeComparisonIsExact();
    void roundTripThroughProjectState();
    void canvasKeysSkippedWithoutCanvas();
};

void TestCanvasStyleState::textStyleFieldsNormalise_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QJsonValue>("expected");
    QTest::newRow("height zero") << "height" << QJsonValue(0) << QJsonValue(2.5);
    QTest::newRow("height negative") << "height" << QJsonValue(-1) << QJsonValue(2.5);
    QTest::newRow("height tiny") << "height" << QJsonValue(0.001) << QJsonValue(0.01);
    QTest::newRow("height string keeps") << "height" << QJsonValue("7") << QJsonValue(3.0);
    QTest::newRow("width factor big") << "width_factor" << QJsonValue(9) << QJsonValue(5.0);
    QTest::newRow("line spacing small") << "line_spacing_factor" << QJsonValue(0.2) << QJsonValue(0.5);
    QTest::newRow("alignment upper") << "alignment" << QJsonValue("CENTER") << QJsonValue("center");
    QTest::newRow("alignment unknown") << "alignment" << QJsonValue("justify") << QJsonValue("left");
    QTest::newRow("attachment 0") << "attachment_point" << QJsonValue(0) << QJsonValue(1);
    QTest::newRow("attachment 12") << "attachment_point" << QJsonValue(12) << QJsonValue(9);
    QTest::newRow("attachment 2.5") << "attachment_point" << QJsonValue(2.5) << QJsonValue(1);
    QTest::newRow("colour bad") << "color_hex" << QJsonValue("rojo?") << QJsonValue("");
    QTest::newRow("colour upper") << "color_hex" << QJsonValue(" #FF0000 ") << QJsonValue("#ff0000");
    QTest::newRow("empty layer") << "layer" << QJsonValue("  ") << QJsonValue("Textos");
    QTest::newRow("empty font") << "font_family" << QJsonValue("") << QJsonValue("Arial");
}

void TestCanvasStyleState::textStyleFieldsNormalise()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, stored);
    QFETCH(QJsonValue, expected);
    TextData style;
    style.height = 3.0;
    applyDefaultCadTextStyleJson(QJsonObject{{field, stored}}, style);
    QCOMPARE(defaultCadTextStyleToJson(style).value(field), expected);
}

void TestCanvasStyleState::emptyTextStyleObjectNormalisesCurrent()
{
    TextData style;
    style.layer.clear();
    style.width_factor = std::numeric_limits<double>::quiet_NaN();
    applyDefaultCadTextStyleJson(QJsonObject{}, style);
    QCOMPARE(style.layer, QStringLiteral("Textos"));
    QCOMPARE(style.width_factor, 1.0);
    // a value that is not an object changes nothing, not even the normalisation
    TextData untouched;
    untouched.layer.clear();
    applyDefaultCadTextStyleJson(QJsonValue(5), untouched);
    QVERIFY(untouched.layer.isEmpty());
}

void TestCanvasStyleState::wrongTypesKeepCurrentTextStyle()
{
    TextData style;
    style.bold = true;
    style.font_family = QStringLiteral("Courier");
    applyDefaultCadTextStyleJson(QJsonObject{{"bold", 0}, {"font_family", 3}, {"italic", true}}, style);
    QVERIFY(style.bold);
    QVERIFY(style.italic);
    QCOMPARE(style.font_family, QStringLiteral("Courier"));
}

void TestCanvasStyleState::cadStyleKeepsUnknownKeysButWritesOnlyListed()
{
    TextData style;
    applyDefaultCadTextStyleJson(
        QJsonObject{{"cad_style", QJsonObject{{"cad_underline", true},
                                              {"cad_vertical_anchor", "top"},
                                              {"mi_clave", 4}}}},
        style);
    QVERIFY(style.cad_text_data.contains("mi_clave"));
    const QJsonObject written = defaultCadTextStyleToJson(style).value("cad_style").toObject();
    QCOMPARE(written, (QJsonObject{{"cad_underline", true}, {"cad_vertical_anchor", "top"}}));
    QVERIFY(!defaultCadTextStyleToJson(TextData{}).contains("cad_style"));
}

void TestCanvasStyleState::paperLineweightSnaps_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.33") << QJsonValue(0.33) << 0.35;
    QTest::newRow("0.16") << QJsonValue(0.16) << 0.15;
    QTest::newRow("0.165 rounds half up") << QJsonValue(0.165) << 0.18;
    QTest::newRow("0.14 tie to smaller") << QJsonValue(0.14) << 0.13;
    QTest::newRow("zero stays") << QJsonValue(0) << 0.0;
    QTest::newRow("3 clamps") << QJsonValue(3) << 2.11;
    QTest::newRow("negative default") << QJsonValue(-1) << 0.7;
    QTest::newRow("string default") << QJsonValue("0.5") << 0.7;
    QTest::newRow("missing default") << QJsonValue(QJsonValue::Undefined) << 0.7;
}

void TestCanvasStyleState::paperLineweightSnaps()
{
    QFETCH(QJsonValue, stored);
    QFETCH(double, expected);
    QCOMPARE(snappedPaperLineweightMm(stored, 0.7), expected);
}

void TestCanvasStyleState::missingAngleColourFollowsBearings()
{
    CanvasStyleState canvas;
    canvas.setColor(LotElementColor::Angulos, Qt::green); // from the previous project
    applyCanvasStyleKeys(QJsonObject{{"lot_el_rumbos", "#0000ff"}}, canvas);
    QVERIFY(!canvas.color(LotElementColor::Angulos).isValid());
    QJsonObject state;
    writeCanvasStyleKeys(canvas, state);
    QCOMPARE(state.value("lot_el_angulos"), QJsonValue("#0000ff"));
}

void TestCanvasStyleState::unreadableColourKeepsPrevious()
{
    CanvasStyleState canvas;
    canvas.setColor(LotElementColor::Poligono, Qt::red);
    canvas.setColor(LotElementColor::Manzana, Qt::yellow);
    applyCanvasStyleKeys(QJsonObject{{"lot_el_poligono", "no es color"}, {"lot_el_manzana", 7}}, canvas);
    QCOMPARE(canvas.color(LotElementColor::Poligono), QColor(Qt::red));
    QCOMPARE(canvas.color(LotElementColor::Manzana), QColor(Qt::yellow));
}

void TestCanvasStyleState::themeComparisonIsExact()
{
    CanvasStyleState canvas;
    canvas.lightTheme = true;
    applyCanvasStyleKeys(QJsonObject{}, canvas);
    QVERIFY(canvas.lightTheme); // missing: unchanged
    applyCanvasStyleKeys(QJsonObject{{"canvas_theme", "Light"}}, canvas);
    QVERIFY(!canvas.lightTheme);
    applyCanvasStyleKeys(QJsonObject{{"canvas_theme", "light"}}, canvas);
    QVERIFY(canvas.lightTheme);
}

void TestCanvasStyleState::roundTripThroughProjectState()
{
    WindowUiStateMembers members;
    members.canvasStyle = CanvasStyleState{};
    for (int i = 0; i < kLotElementColorCount; ++i) {
        members.canvasStyle->colors[i] = QColor::fromHsv(i * 20, 200, 200);
    }
    members.canvasStyle->poligonoPaperLineweightMm = 0.5;
    members.canvasStyle->lightTheme = true;
    members.defaultCadTextStyle.font_family = QStringLiteral("Verdana");
    members.defaultCadTextStyle.attachment_point = 5;
    members.defaultCadTextStyle.cad_text_data.insert("cad_tracking", 1.2);
    const QJsonObject built = buildProjectUiState({}, members);

    WindowUiStateMembers other;
    other.canvasStyle = CanvasStyleState{};
    applyProjectUiState(built, other);
    QCOMPARE(buildProjectUiState({}, other), built);
    QCOMPARE(other.canvasStyle->color(LotElementColor::Grilla).name(), QColor::fromHsv(12 * 20, 200, 200).name());
    QCOMPARE(other.defaultCadTextStyle.font_family, QStringLiteral("Verdana"));
}

void TestCanvasStyleState::canvasKeysSkippedWithoutCanvas()
{
    WindowUiStateMembers members; // no canvas
    const QJsonObject stored{{"lot_el_poligono", "#123456"}, {"canvas_theme", "light"}};
    const QJsonObject built = buildProjectUiState(stored, members);
    // not produced, but what the project held is kept for when a canvas shows it
    QCOMPARE(built.value("lot_el_poligono"), QJsonValue("#123456"));
    QVERIFY(!built.contains("lot_el_grilla"));
    QVERIFY(built.value("default_cad_text_style").isObject());
    applyProjectUiState(stored, members);
    QVERIFY(!members.canvasStyle);
}

QTEST_MAIN(TestCanvasStyleState)
#include "tst_canvasstylestate.moc"
