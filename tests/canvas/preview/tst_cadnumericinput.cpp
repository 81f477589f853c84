#include "canvas/preview/cadnumericinput.h"

#include <QtTest>

using namespace Corva;
using Tool = CadNumericInput::ToolContext;

namespace {

Tool tool(int mode, std::optional<QPointF> anchor, QPointF cursor)
{
    Tool t;
    t.toolMode = mode;
    t.anchor = anchor;
    t.firstPicked = anchor;
    t.pickedCount = anchor ? 1 : 0;
    t.cursor = cursor;
    return t;
}

void typeText(CadNumericInput& input, const Tool& t, const QString& text)
{
    for (QChar c : text) {
        QVERIFY(input.typeCharacter(t, c));
    }
}

bool fuzzyEqual(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

} // namespace

class TestCadNumericInput : public QObject
{
    Q_OBJECT
private slots:
    void typingStoresCommaAsPoint();
    void onlyNumericToolsTakeDigits();
    void tokens_data();
    void tokens();
    void compactNumber_data();
    void compactNumber();
    void lengthThenAngle();
    void angleFirstWaitsForLength();
    void rectangleFields();
    void squareFollowsCursorQuadrant();
    void circleRadiusHasNoAngleField();
    void absoluteCoordinatesWithoutAnchor();
    void zeroRadiusIsRefused_data();
    void zeroRadiusIsRefused();
    void pasteTwoNumbers();
    void copyCursorWhenEmpty();
    void nudgeDelta();
    void backspaceOnEmptyEnds();
};

void TestCadNumericInput::typingStoresCommaAsPoint()
{
    CadNumericInput input;
    const Tool t = tool(7, std::nullopt, QPointF());
    typeText(input, t, QStringLiteral("12,5"));
    QCOMPARE(input.text(), QStringLiteral("12.5"));
    QCOMPARE(input.field(), 0);
    QVERIFY(!input.typeCharacter(t, QLatin1Char('+')));
}

void TestCadNumericInput::onlyNumericToolsTakeDigits()
{
    CadNumericInput input;
    QVERIFY(!input.typeCharacter(tool(0, std::nullopt, QPointF()), QLatin1Char('1')));
    QVERIFY(!input.typeCharacter(tool(29, std::nullopt, QPointF()), QLatin1Char('1')));
    QCOMPARE(input.field(), -1);
}

void TestCadNumericInput::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("comma") << "  12,75  " << QStringList{"12.75"};
    QTest::newRow("labelled") << "E 512.678 N 876.1" << QStringList{"512.678", "876.1"};
    QTest::newRow("signs") << "-3;+.5" << QStringList{"-3", "+.5"};
    QTest::newRow("none") << "abc" << QStringList{};
}

void TestCadNumericInput::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(cadNumericTokensFromText(text), expected);
}

void TestCadNumericInput::compactNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("half") << 12.5 << "12.5";
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("hundred") << 100.0 << "100";
}

void TestCadNumericInput::compactNumber()
{
    QFETCH(double, value);
    QTEST(cadCompactNumber(value, 8), "expected");
}

void TestCadNumericInput::lengthThenAngle()
{
    // A line from (0, 0), cursor at (10, 0): 5, Tab, 90, Enter places (0, 5).
    CadNumericInput input;
    const Tool t = tool(7, QPointF(0, 0), QPointF(10, 0));
    QVERIFY(CadNumericInput::field2IsAngle(t));
    typeText(input, t, QStringLiteral("5"));
    QVERIFY(input.tab(t, true));
    QCOMPARE(input.field(), 1);
    typeText(input, t, QStringLiteral("90"));
    const CadNumericInput::EnterResult placed = input.enter(t);
    QVERIFY(placed.point);
    QVERIFY(fuzzyEqual(*placed.point, QPointF(0, 5)));
    QCOMPARE(input.field(), -1);
}

void TestCadNumericInput::angleFirstWaitsForLength()
{
    CadNumericInput input;
    const Tool t = tool(7, QPointF(0, 0), QPointF(10, 0));
    // Field 0 opened and left empty: Tab moves to the angle without a length.
    typeText(input, t, QStringLiteral("1"));
    input.backspace();
    QVERIFY(input.tab(t, true));
    QCOMPARE(input.field(), 1);
    typeText(input, t, QStringLiteral("90"));
    // Field 1 holds the angle: Enter commits it and moves to the length without a point.
    const CadNumericInput::EnterResult first = input.enter(t);
    QVERIFY(first.consumed);
    QVERIFY(!first.point);
    QCOMPARE(input.field(), 0);
    QCOMPARE(input.committedAngle(), std::optional<double>(90.0));
    typeText(input, t, QStringLiteral("4"));
    QVERIFY(input.tab(t, true));
    QVERIFY(fuzzyEqual(*input.committedPoint(), QPointF(0, 4)));
    const CadNumericInput::EnterResult placed = input.enter(t);
    QVERIFY(placed.point && fuzzyEqual(*placed.point, QPointF(0, 4)));
}

void TestCadNumericInput::rectangleFields()
{
    CadNumericInput input;
    const Tool t = tool(13, QPointF(1, 1), QPointF(7, 9));
    QVERIFY(!CadNumericInput::field2IsAngle(t));
    typeText(input, t, QStringLiteral("4"));
    QCOMPARE(input.computePosition(t), QPointF(5, 9));
    QVERIFY(input.tab(t, true));
    typeText(input, t, QStringLiteral("3"));
    QCOMPARE(input.computePosition(t), QPointF(5, 4));
}

void TestCadNumericInput::squareFollowsCursorQuadrant()
{
    CadNumericInput input;
    const Tool t = tool(12, QPointF(10, 10), QPointF(4, 3));
    typeText(input, t, QStringLiteral("2"));
    QCOMPARE(input.computePosition(t), QPointF(8, 8));
    input.setText(QStringLiteral("0"));
    QCOMPARE(input.computePosition(t), QPointF(10, 10));
}

void TestCadNumericInput::circleRadiusHasNoAngleField()
{
    CadNumericInput input;
    const Tool t = tool(10, QPointF(0, 0), QPointF(1, 0));
    QCOMPARE(CadNumericInput::fieldCount(t), 3);
    typeText(input, t, QStringLiteral("2"));
    QVERIFY(input.tab(t, true));
    QCOMPARE(input.field(), 2);
}

void TestCadNumericInput::absoluteCoordinatesWithoutAnchor()
{
    CadNumericInput input;
    const Tool t = tool(7, std::nullopt, QPointF(3, 3));
    typeText(input, t, QStringLiteral("100"));
    QVERIFY(input.tab(t, true));
    QCOMPARE(input.committedX(), std::optional<double>(100.0));
    typeText(input, t, QStringLiteral("200"));
    const CadNumericInput::EnterResult placed = input.enter(t);
    QCOMPARE(*placed.point, QPointF(100, 200));
}

void TestCadNumericInput::zeroRadiusIsRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("centerDiameter") << 43 << false;
    QTest::newRow("threePoints") << 44 << true;
}

void TestCadNumericInput::zeroRadiusIsRefused()
{
    QFETCH(int, mode);
    QFETCH(bool, accepted);
    CadNumericInput input;
    const Tool t = tool(mode, QPointF(0, 0), QPointF(1, 1));
    typeText(input, t, QStringLiteral("0"));
    QCOMPARE(input.commit(t), accepted);
    if (!accepted) {
        QCOMPARE(input.message(), QStringLiteral("El radio o diámetro debe ser mayor que cero."));
        QCOMPARE(input.text(), QStringLiteral("0"));
    }
}

void TestCadNumericInput::pasteTwoNumbers()
{
    CadNumericInput input;
    const Tool t = tool(7, std::nullopt, QPointF());
    QVERIFY(input.paste(QStringLiteral("E 512.678 N 876.1")));
    QCOMPARE(input.field(), 3);
    QCOMPARE(*input.enter(t).point, QPointF(512.678, 876.1));
    QVERIFY(!input.paste(QStringLiteral("sin números")));
}

void TestCadNumericInput::copyCursorWhenEmpty()
{
    CadNumericInput input;
    const Tool t = tool(7, std::nullopt, QPointF(512.5, 876.0));
    QCOMPARE(input.copy(t, false), QStringLiteral("512.5, 876"));
}

void TestCadNumericInput::nudgeDelta()
{
    QCOMPARE(cadNudgeDelta(QPointF(0, 0.02), true, 5), QPointF(0, 5));
    QCOMPARE(cadNudgeDelta(QPointF(0, 0.02), false, 5), QPointF(0, 0.02));
    QCOMPARE(cadNudgeDelta(QPointF(0, 0), true, 5), QPointF(0, 0));
}

void TestCadNumericInput::backspaceOnEmptyEnds()
{
    CadNumericInput input;
    const Tool t = tool(7, std::nullopt, QPointF());
    typeText(input, t, QStringLiteral("1"));
    input.backspace();
    QCOMPARE(input.field(), 0);
    input.backspace();
    QCOMPARE(input.field(), -1);
}

QTEST_GUILESS_MAIN(TestCadNumericInput)
#include "tst_cadnumericinput.moc"
