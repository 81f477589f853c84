#include "canvas/input/presschain.h"

#include <QTest>

using namespace Corva;
using A = PressAction;
using M = CanvasToolMode;

Q_DECLARE_METATYPE(Corva::PressState)
Q_DECLARE_METATYPE(Corva::CanvasToolMode)

namespace {

PressState tool(M m)
{
    PressState s;
    s.tool = m;
    return s;
}

QList<A::Kind> kinds(const QList<A>& actions)
{
    QList<A::Kind> out;
    for (const A& a : actions)
        out.append(a.kind);
    return out;
}

int stageIndex(const char* name)
{
    const auto stages = pressChainStages();
    for (size_t i = 0; i < stages.size(); ++i)
        if (qstrcmp(stages[i].name, name) == 0)
            return int(i);
    return -2;
}

} // namespace

class TestPressChain : public QObject
{
    Q_OBJECT

private slots:
    void chainHasNineteenStages()
    {
        QCOMPARE(int(pressChainStages().size()), 19);
        QCOMPARE(stageIndex("rasterIdentify"), 0);
        QCOMPARE(stageIndex("routing"), 18);
    }

    // Which stage claims the press, and whether the command line hears the cancel character.
    void claimingStage_data()
    {
        QTest::addColumn<PressState>("state");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("commandCancel");

        QTest::newRow("identifyLeft") << tool(M::RasterIdentify) << int(Qt::LeftButton) << "rasterIdentify" << false;
        QTest::newRow("identifyRightWidgetMenu") << tool(M::RasterIdentify) << int(Qt::RightButton) << "rasterIdentify" << false;
        QTest::newRow("identifyMiddlePans") << tool(M::RasterIdentify) << int(Qt::MiddleButton) << "routing" << true;
        PressState sticky = tool(M::Select);
        sticky.stickyVertexMove = true;
        QTest::newRow("stickySwallows") << sticky << int(Qt::LeftButton) << "stickyVertexMove" << false;
        PressState label = tool(M::Select);
        label.annotationHitsRecording = true;
        label.surveyLabelHit = 4;
        QTest::newRow("surveyLabel") << label << int(Qt::LeftButton) << "surveyLabelDrag" << false;
        label.annotationHitsRecording = false;
        QTest::newRow("labelsNeedRecording") << label << int(Qt::LeftButton) << "routing" << true;
        PressState invalid = tool(M::BaseLine);
        invalid.cadNumericField = 0;
        invalid.cadNumericValid = false;
        QTest::newRow("invalidTypedValueStops") << invalid << int(Qt::LeftButton) << "typedInput" << false;
        PressState fillet = tool(M::Fillet);
        fillet.filletClaims = true;
        QTest::newRow("fillet") << fillet << int(Qt::LeftButton) << "filletChamfer" << true;
        QTest::newRow("matchRight") << tool(M::MatchProperties) << int(Qt::RightButton) << "matchProperties" << true;
        QTest::newRow("breakMiddleRoutes") << tool(M::BreakAtPoint) << int(Qt::MiddleButton) << "routing" << true;
        PressState preview = tool(M::Select);
        preview.segmentMovePreview = true;
        preview.insertVertexPreview = true;
        QTest::newRow("previewBeforeInsert") << preview << int(Qt::LeftButton) << "editPreviews" << true;
        PressState insert = tool(M::InsertVertex);
        insert.insertVertexPreview = true;
        QTest::newRow("insertPreview") << insert << int(Qt::RightButton) << "insertVertexPreview" << true;
        QTest::newRow("rightContextMenu") << tool(M::Select) << int(Qt::RightButton) << "routing" << true;
    }
    void claimingStage()
    {
        QFETCH(PressState, state);
        QFETCH(int, button);
        QFETCH(QString, stage);
        QFETCH(bool, commandCancel);
        PressContext c;
        c.state = state;
        c.button = Qt::MouseButton(button);
        const int claimed = runPressChain(c);
        QCOMPARE(QString::fromLatin1(pressChainStages()[size_t(claimed)].name), stage);
        QCOMPARE(kinds(c.actions).contains(A::CommandCancelKey), commandCancel);
    }

    void rightPressCancels_data()
    {
        QTest::addColumn<PressState>("state");
        QTest::addColumn<QList<A::Kind>>("tail");
        PressState tin = tool(M::TinAddEdge);
        QTest::newRow("tinNoVertexCancels") << tin << QList<A::Kind>{A::CancelCurrentTool};
        tin.tinFirstVertex = 2;
        QTest::newRow("tinForgetsVertex") << tin << QList<A::Kind>{A::ForgetTinVertex, A::Repaint};
        PressState hatch = tool(M::Hatch);
        hatch.hatchBoundaryPoints = 2;
        QTest::newRow("hatchTwoPointsCancels") << hatch << QList<A::Kind>{A::CancelCurrentTool};
        hatch.hatchBoundaryPoints = 3;
        QTest::newRow("hatchTriangle") << hatch << QList<A::Kind>{A::HatchPolygon, A::Repaint};
        PressState raster = tool(M::RasterAlignment);
        raster.rasterAnchors = 2;
        QTest::newRow("alignmentFinishes") << raster << QList<A::Kind>{A::FinishRasterAlignment};
        raster.rasterPendingSource = true;
        QTest::newRow("alignmentDropsPending") << raster << QList<A::Kind>{A::DropRasterPendingPoint, A::RasterMessage, A::Repaint};
        QTest::newRow("selectMenu") << tool(M::Select) << QList<A::Kind>{A::CanvasContextMenu, A::PassToWidget};
    }
    void rightPressCancels()
    {
        QFETCH(PressState, state);
        QFETCH(QList<A::Kind>, tail);
        PressContext c;
        c.state = state;
        c.button = Qt::RightButton;
        runPressChain(c);
        const QList<A::Kind> got = kinds(c.actions);
        QVERIFY(got.size() >= tail.size());
        QCOMPARE(got.mid(got.size() - tail.size()), tail);
    }

    void leftRoutes_data()
    {
        QTest::addColumn<M>("mode");
        QTest::addColumn<int>("route");
        QTest::newRow("line") << M::BaseLine << 0;
        QTest::newRow("ellipse") << M::Ellipse << 0;
        QTest::newRow("scale") << M::Scale << 1;
        QTest::newRow("hatch") << M::Hatch << 1;
        QTest::newRow("raster") << M::RasterPlacement << 2;
        QTest::newRow("select") << M::Select << 3;
        QTest::newRow("filletDeclined") << M::Fillet << 3;
    }
    void leftRoutes()
    {
        QFETCH(M, mode);
        QFETCH(int, route);
        PressContext c;
        c.state = tool(mode);
        runPressChain(c);
        const auto it = std::find_if(c.actions.cbegin(), c.actions.cend(), [](const A& a) { return a.kind == A::LeftToTool; });
        QVERIFY(it != c.actions.cend());
        QCOMPARE(it->index, route);
    }

    void pressOutsideEditorCommitsFirst()
    {
        PressContext c;
        c.state.inlineEditorOpen = true;
        runPressChain(c);
        QVERIFY(kinds(c.actions).contains(A::CommitInlineEditor));
        PressContext inside;
        inside.state.inlineEditorOpen = true;
        inside.state.pressInsideInlineEditor = true;
        runPressChain(inside);
        QVERIFY(!kinds(inside.actions).contains(A::CommitInlineEditor));
    }
};

QTEST_GUILESS_MAIN(TestPressChain)
#include "tst_presschain.moc"
