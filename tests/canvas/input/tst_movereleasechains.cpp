#include "canvas/input/movereleasechains.h"

#include <QTest>

using namespace Corva;
using A = GestureAction;
using M = CanvasToolMode;

Q_DECLARE_METATYPE(Corva::GestureState)

namespace {

GestureState st(M tool, bool left = false)
{
    GestureState s;
    s.tool = tool;
    s.leftDown = left;
    return s;
}

QString stageName(std::span<const InputStage<GestureContext>> stages, int i)
{
    return i < 0 ? QString() : QString::fromLatin1(stages[size_t(i)].name);
}

bool has(const GestureContext& c, A::Kind k)
{
    return std::any_of(c.actions.cbegin(), c.actions.cend(), [k](const A& a) { return a.kind == k; });
}

} // namespace

class TestMoveReleaseChains : public QObject
{
    Q_OBJECT

private slots:
    void stageCounts()
    {
        QCOMPARE(int(moveChainStages().size()), 14);
        QCOMPARE(int(releaseChainStages().size()), 18);
    }

    void moveStage_data()
    {
        QTest::addColumn<GestureState>("state");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("live");
        GestureState grip = st(M::Select, true);
        grip.referenceGripHeld = true;
        QTest::newRow("referenceGrip") << grip << "referenceGrip" << false;
        grip.leftDown = false;
        QTest::newRow("referenceGripButtonUp") << grip << "gripsAndHover" << false;
        QTest::newRow("identify") << st(M::RasterIdentify) << "rasterIdentify" << false;
        GestureState label = st(M::Select, false);
        label.surveyLabelDrag = true;
        QTest::newRow("labelDragButtonUpGoesOn") << label << "gripsAndHover" << false;
        QTest::newRow("matchProperties") << st(M::MatchProperties) << "matchProperties" << false;
        GestureState preview = st(M::Select, true);
        preview.segmentPreview = true;
        QTest::newRow("segmentPreview") << preview << "previewsAndLotizacion" << true;
        QTest::newRow("drawingTool") << st(M::BaseLine) << "panAndToolStep" << false;
        QTest::newRow("breakAtPointWithMiddleHovers") << [] { auto s = st(M::BreakAtPoint); s.middleDown = true; return s; }()
                                                     << "gripsAndHover" << false;
        GestureState moving = st(M::Move);
        moving.moveEntityPreview = true;
        QTest::newRow("moveToolLive") << moving << "panAndToolStep" << true;
        QTest::newRow("selectHover") << st(M::Select) << "gripsAndHover" << false;
    }
    void moveStage()
    {
        QFETCH(GestureState, state);
        QFETCH(QString, stage);
        QFETCH(bool, live);
        GestureContext c;
        c.state = state;
        QCOMPARE(stageName(moveChainStages(), runMoveChain(c)), stage);
        // The closing guard runs on every path, early claims included.
        QCOMPARE(has(c, A::LivePreviewChanged), live);
    }

    void hoverOnlyInSelectWithoutBox()
    {
        GestureContext c;
        c.state = st(M::Select);
        runMoveChain(c);
        QVERIFY(has(c, A::Hover));
        GestureContext box;
        box.state = st(M::Select, true);
        box.state.boxGesture = true;
        runMoveChain(box);
        QVERIFY(has(box, A::UpdateBox));
        QVERIFY(!has(box, A::Hover));
        GestureContext pan;
        pan.state = st(M::Pan);
        pan.state.panning = true;
        runMoveChain(pan);
        QVERIFY(has(pan, A::Pan));
        QVERIFY(!has(pan, A::Hover));
    }

    void releaseStage_data()
    {
        QTest::addColumn<GestureState>("state");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("commits");
        GestureState moved = st(M::Select, true);
        moved.vertexPreview = true;
        moved.gripPressMoved = true;
        QTest::newRow("gripMovedCommits") << moved << "gripsAndPreviews" << true;
        moved.gripPressMoved = false;
        QTest::newRow("gripClickKeepsPreview") << moved << "gripsAndPreviews" << false;
        GestureState box = st(M::Select, true);
        box.boxGesture = true;
        QTest::newRow("box") << box << "boxGesture" << false;
        GestureState pan = st(M::Select, false);
        pan.panning = true;
        QTest::newRow("panEndsThenFallsThrough") << pan << "fallThrough" << false;
        GestureState right = st(M::Select, false);
        right.vertexPreview = true;
        right.gripPressMoved = true;
        QTest::newRow("rightReleaseNeverCommits") << right << "fallThrough" << false;
    }
    void releaseStage()
    {
        QFETCH(GestureState, state);
        QFETCH(QString, stage);
        QFETCH(bool, commits);
        GestureContext c;
        c.state = state;
        QCOMPARE(stageName(releaseChainStages(), runReleaseChain(c)), stage);
        QCOMPARE(c.actions.contains(A{A::FinishPreview, 0, true}), commits);
        if (state.panning)
            QVERIFY(has(c, A::EndPan));
    }
};

QTEST_GUILESS_MAIN(TestMoveReleaseChains)
#include "tst_movereleasechains.moc"
