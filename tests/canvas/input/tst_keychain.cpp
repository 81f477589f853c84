#include "canvas/input/drawingtoolpoints.h"
#include "canvas/input/keychain.h"

#include <QTest>

using namespace Corva;
using A = KeyAction;
using M = CanvasToolMode;

Q_DECLARE_METATYPE(Corva::KeyState)

namespace {

KeyState tool(M m)
{
    KeyState s;
    s.tool = m;
    return s;
}

KeyContext press(const KeyState& s, int key, const QString& text = {}, Qt::KeyboardModifiers mods = {})
{
    KeyContext c;
    c.state = s;
    c.key = key;
    c.text = text;
    c.modifiers = mods;
    runKeyChain(c);
    return c;
}

QString stageOf(const KeyState& s, int key, const QString& text = {}, Qt::KeyboardModifiers mods = {})
{
    KeyContext c;
    c.state = s;
    c.key = key;
    c.text = text;
    c.modifiers = mods;
    const int i = runKeyChain(c);
    return i < 0 ? QString() : QString::fromLatin1(keyChainStages()[size_t(i)].name);
}

bool has(const KeyContext& c, A::Kind k)
{
    return std::any_of(c.actions.cbegin(), c.actions.cend(), [k](const A& a) { return a.kind == k; });
}

// Types the characters of `keys` one by one, feeding the state through.
KeyState typeKeys(KeyState s, const QString& keys)
{
    for (QChar ch : keys) {
        KeyContext c = press(s, 0, QString(ch));
        s = c.state;
    }
    return s;
}

} // namespace

class TestKeyChain : public QObject
{
    Q_OBJECT

private slots:
    void chainHasTwentyFiveStages()
    {
        QCOMPARE(int(keyChainStages().size()), 25);
    }

    void claimingStage_data()
    {
        QTest::addColumn<KeyState>("state");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stage");
        KeyState ref = tool(M::Select);
        ref.manualReferenceSelected = true;
        QTest::newRow("escapeDeselectsReference") << ref << int(Qt::Key_Escape) << "" << "escapeEarly";
        QTest::newRow("escapeLeavesIdentify") << tool(M::RasterIdentify) << int(Qt::Key_Escape) << "" << "escapeEarly";
        KeyState grip = tool(M::Select);
        grip.polylineGripEditing = grip.polylineGripDragStarted = true;
        QTest::newRow("escapeGripDrag") << grip << int(Qt::Key_Escape) << "" << "gripEscape";
        KeyState numeric = tool(M::BaseLine);
        numeric.numericEditorClaims = true;
        QTest::newRow("numericEditor") << numeric << int(Qt::Key_5) << "5" << "numericEditor";
        QTest::newRow("matchProperties") << tool(M::MatchProperties) << int(Qt::Key_P) << "p" << "pickToolKeys";
        KeyState preview = tool(M::Select);
        preview.segmentMovePreview = true;
        QTest::newRow("escapePreview") << preview << int(Qt::Key_Escape) << "" << "escapePreview";
        QTest::newRow("rasterEscape") << tool(M::RasterPlacement) << int(Qt::Key_Escape) << "" << "rasterKeys";
        QTest::newRow("lineDigit") << tool(M::BaseLine) << int(Qt::Key_1) << "1" << "typedCoordinates";
        QTest::newRow("polylineReturn") << tool(M::BasePolyline) << int(Qt::Key_Return) << "\r" << "returnFinish";
        QTest::newRow("selectLetter") << tool(M::Select) << int(Qt::Key_L) << "l" << "otherKeys";
        KeyState sel = tool(M::Select);
        sel.anythingSelected = true;
        QTest::newRow("escapeClearsSelection") << sel << int(Qt::Key_Escape) << "" << "escapePlain";
    }
    void claimingStage()
    {
        QFETCH(KeyState, state);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, stage);
        QCOMPARE(stageOf(state, key, text), stage);
    }

    void escapeSelectClearsThenCancels()
    {
        KeyState s = tool(M::Select);
        s.anythingSelected = true;
        KeyContext first = press(s, Qt::Key_Escape);
        QVERIFY(has(first, A::ClearSelection));
        QVERIFY(!has(first, A::CancelCurrentTool));
        s.anythingSelected = false;
        KeyContext second = press(s, Qt::Key_Escape);
        QVERIFY(has(second, A::CancelCurrentTool));
    }

    void escapePolylineFinishesFromTwoPoints_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("finishes");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << true;
    }
    void escapePolylineFinishesFromTwoPoints()
    {
        QFETCH(int, points);
        QFETCH(bool, finishes);
        KeyState s = tool(M::BasePolyline);
        s.toolPoints = points;
        KeyContext c = press(s, Qt::Key_Escape);
        QCOMPARE(has(c, A::FinishShape), finishes);
        QCOMPARE(has(c, A::CancelCurrentTool), !finishes);
    }

    void spaceActsAsReturnOrTypesSpace()
    {
        KeyState s = tool(M::BasePolyline);
        KeyContext line = press(s, Qt::Key_Space, " ");
        QVERIFY(has(line, A::FinishShape));
        KeyState cmd = tool(M::Select);
        cmd.commandBubbleShowing = cmd.spaceAllowedInCommand = true;
        KeyContext typed = press(cmd, Qt::Key_Space, " ");
        QCOMPARE(typed.actions.first(), (A{A::CommandKey, -1, 0, false, " ", {}}));
        cmd.spaceAllowedInCommand = false;
        KeyContext asReturn = press(cmd, Qt::Key_Space, " ");
        QCOMPARE(asReturn.actions.first().text, QStringLiteral("\n"));
    }

    void typedCommaStoresPoint()
    {
        const KeyState s = typeKeys(tool(M::BaseLine), QStringLiteral("1,5"));
        QCOMPARE(s.cadField, 0);
        QCOMPARE(s.cadBuffer, QStringLiteral("1.5"));
    }

    void offsetTyping_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("minusOnlyFirst") << "2-" << "2";
        QTest::newRow("leadingMinus") << "-2" << "-2";
        QTest::newRow("secondPointIgnored") << "1.2.3" << "1.23";
        QTest::newRow("commaAsPoint") << "3,5" << "3.5";
    }
    void offsetTyping()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QCOMPARE(typeKeys(tool(M::Offset), keys).offsetText, text);
    }

    void offsetReturnAcceptsPositiveOnly()
    {
        KeyState s = typeKeys(tool(M::Offset), QStringLiteral("-2"));
        KeyContext bad = press(s, Qt::Key_Return);
        QVERIFY(!has(bad, A::OffsetDistanceAccepted));
        QCOMPARE(bad.state.offsetStage, 0);
        s = typeKeys(tool(M::Offset), QStringLiteral("2.5"));
        KeyContext good = press(s, Qt::Key_Return);
        QVERIFY(has(good, A::OffsetDistanceAccepted));
        QCOMPARE(good.state.offsetStage, 1);
        // Backspace while picking the side restarts typing from the accepted distance.
        KeyContext back = press(good.state, Qt::Key_Backspace);
        QCOMPARE(back.state.offsetText, QStringLiteral("2."));
        QCOMPARE(back.state.offsetStage, 0);
    }

    void scaleReturn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("requested");
        QTest::addColumn<double>("factor");
        QTest::newRow("typedFactor") << "2,5" << true << 2.5;
        QTest::newRow("emptyUsesMouseFactor") << "" << true << 1.75;
    }
    void scaleReturn()
    {
        QFETCH(QString, typed);
        QFETCH(bool, requested);
        QFETCH(double, factor);
        KeyState s = tool(M::Scale);
        s.scaleBaseChosen = true;
        s.scaleFactor = 1.75;
        s = typeKeys(s, typed);
        KeyContext c = press(s, Qt::Key_Return);
        QCOMPARE(has(c, A::ScaleRequested), requested);
        const auto it = std::find_if(c.actions.cbegin(), c.actions.cend(), [](const A& a) { return a.kind == A::ScaleRequested; });
        QCOMPARE(it->number, factor);
    }

    void scaleLettersKeepTool()
    {
        KeyState s = tool(M::Scale);
        s.scaleBaseChosen = true;
        s.scaleText = QStringLiteral("abc");
        KeyContext c = press(s, Qt::Key_Return);
        QVERIFY(!has(c, A::ScaleRequested));
        QVERIFY(!has(c, A::SetTool));
    }

    void alignScaleAnswer_data()
    {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<bool>("scale");
        QTest::newRow("twoPairs") << 2 << true;
        QTest::newRow("onePairNeverScales") << 1 << false;
    }
    void alignScaleAnswer()
    {
        QFETCH(int, pairs);
        QFETCH(bool, scale);
        KeyState s = tool(M::Align);
        s.alignQuestionOpen = true;
        s.alignSources = s.alignDestinations = pairs;
        s = press(s, Qt::Key_Y, QStringLiteral("Y")).state;
        KeyContext c = press(s, Qt::Key_Return);
        const auto it = std::find_if(c.actions.cbegin(), c.actions.cend(), [](const A& a) { return a.kind == A::AlignRequested; });
        QVERIFY(it != c.actions.cend());
        QCOMPARE(it->flag, scale);
    }

    void nudgeWithGridMovesWholeSteps_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QPointF>("delta");
        QTest::newRow("grid") << 10.0 << true << QPointF(50, 0);
        QTest::newRow("gridFarOut") << 0.1 << true << QPointF(250, 0);
        QTest::newRow("gridTooFar") << 0.01 << true << QPointF(200, 0);
        QTest::newRow("noGrid") << 10.0 << false << QPointF(0.2, 0);
    }
    void nudgeWithGridMovesWholeSteps()
    {
        QFETCH(double, scale);
        QFETCH(bool, grid);
        QFETCH(QPointF, delta);
        KeyState s = tool(M::Select);
        s.anythingSelected = true;
        s.viewScale = scale;
        s.snapToGrid = grid;
        KeyContext c = press(s, Qt::Key_Right, {}, Qt::ControlModifier);
        QCOMPARE(c.actions.size(), 1);
        QCOMPARE(c.actions.first().kind, A::NudgeSelection);
        QVERIFY(std::abs(c.actions.first().point.x() - delta.x()) < 1e-9);
    }

    void trimStrokeCancelMessageFollowsShift()
    {
        KeyState s = tool(M::Trim);
        s.trimFenceRunning = true;
        QCOMPARE(press(s, Qt::Key_Escape).actions.at(1).text, QStringLiteral("KTRIM: trazo cancelado"));
        s.shiftHeld = true;
        QCOMPARE(press(s, Qt::Key_Escape).actions.at(1).text, QStringLiteral("KEXTEND: trazo cancelado"));
    }

    void helpers()
    {
        double v = -1;
        QVERIFY(!parsePositiveNumber(QStringLiteral("nan"), &v));
        QVERIFY(!parsePositiveNumber(QStringLiteral("0"), &v));
        QCOMPARE(v, -1.0);
        QVERIFY(parsePositiveNumber(QStringLiteral(" 1,25 "), &v));
        QCOMPARE(v, 1.25);
        QCOMPARE(firstNumericToken(QStringLiteral("dist = 12,5 m")), QStringLiteral("12.5"));
        QCOMPARE(compactDistanceText(2.5), QStringLiteral("2.5"));
        QCOMPARE(compactDistanceText(3.0), QStringLiteral("3"));
    }

    // Shapes by their points: degenerate ones are dropped with their points.
    void toolPoints_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<int>("created"); // ToolCreation kind, −1 none
        QTest::newRow("circle") << int(M::CircleRadius) << QList<QPointF>{{0, 0}, {3, 4}} << int(ToolCreation::Circle);
        QTest::newRow("zeroCircle") << int(M::CircleRadius) << QList<QPointF>{{1, 1}, {1, 1}} << -1;
        QTest::newRow("ellipse") << int(M::Ellipse) << QList<QPointF>{{0, 0}, {4, 0}, {0, 2}} << int(ToolCreation::Ellipse);
        QTest::newRow("zeroMinorEllipse") << int(M::Ellipse) << QList<QPointF>{{0, 0}, {4, 0}, {0, 0}} << -1;
        QTest::newRow("zeroMajorEllipse") << int(M::Ellipse) << QList<QPointF>{{0, 0}, {0, 0}, {0, 2}} << -1;
        QTest::newRow("rectangle") << int(M::Rectangle) << QList<QPointF>{{0, 0}, {2, 1}} << int(ToolCreation::Polygon);
        QTest::newRow("arc") << int(M::Arc3Points) << QList<QPointF>{{0, 0}, {1, 1}, {2, 0}} << int(ToolCreation::Arc);
    }
    void toolPoints()
    {
        QFETCH(int, mode);
        QFETCH(QList<QPointF>, points);
        QFETCH(int, created);
        DrawingToolPoints tp;
        QList<ToolCreation> out;
        for (const QPointF& p : points)
            out += tp.place(M(mode), p, Vec3{p.x(), p.y(), 0});
        QCOMPARE(out.size(), created < 0 ? 0 : 1);
        if (created >= 0)
            QCOMPARE(int(out.first().kind), created);
        QVERIFY(tp.isEmpty());
    }

    void ellipseAxesAndRotation()
    {
        DrawingToolPoints tp;
        tp.place(M::Ellipse, {1, 1}, {});
        tp.place(M::Ellipse, {1, 4}, {});
        const QList<ToolCreation> out = tp.place(M::Ellipse, {3, 1}, {});
        QCOMPARE(out.first().radius, 3.0);
        QCOMPARE(out.first().radius2, 2.0);
        QCOMPARE(out.first().rotationDeg, 90.0);
    }

    void lineKeepsElevations()
    {
        DrawingToolPoints tp;
        tp.place(M::BaseLine, {0, 0}, {0, 0, 101.5});
        const QList<ToolCreation> out = tp.place(M::BaseLine, {5, 0}, {5, 0, 102.0});
        QCOMPARE(out.first().points.at(0).z, 101.5);
        QCOMPARE(out.first().points.at(1).z, 102.0);
    }
};

QTEST_GUILESS_MAIN(TestKeyChain)
#include "tst_keychain.moc"
