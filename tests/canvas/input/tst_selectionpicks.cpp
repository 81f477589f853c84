#include "canvas/input/canvastoolmode.h"
#include "canvas/input/selectionpicks.h"

#include <QTest>

using namespace Corva;
using A = SelectionAnnouncement;
using C = OverlapSelectionCandidate;
using M = CanvasToolMode;

Q_DECLARE_METATYPE(Corva::CanvasToolMode)

class TestSelectionPicks : public QObject
{
    Q_OBJECT

private slots:
    void visualCountAndBulkMode_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("activeLot");
        QTest::addColumn<bool>("lotSelected");
        QTest::addColumn<int>("count");
        QTest::newRow("thirty") << 29 << 0 << false << 30;
        QTest::newRow("thirtyOne") << 30 << 0 << false << 31;
        QTest::newRow("activeInSetCountsOnce") << 29 << 0 << true << 30;
        QTest::newRow("noActive") << 30 << -1 << false << 30;
    }
    void visualCountAndBulkMode()
    {
        QFETCH(int, points);
        QFETCH(int, activeLot);
        QFETCH(bool, lotSelected);
        QFETCH(int, count);
        CanvasSelectionState s;
        for (int i = 0; i < points; ++i)
            s.surveyPoints.insert(i);
        s.lots.active = activeLot;
        if (lotSelected)
            s.lots.selected.insert(activeLot);
        QCOMPARE(s.visualCount(), count);
        QCOMPARE(s.isBulkVisualMode(), count > 30);
    }

    void clearOnEmptyAnnouncesNothing()
    {
        CanvasSelectionState s;
        QVERIFY(clearSelectionAnnounced(s).isEmpty());
    }

    void clearAnnouncesInOrder()
    {
        CanvasSelectionState s;
        s.dimensions.active = 2;
        s.manualReference = QStringLiteral("orto");
        const QList<A> got = clearSelectionAnnounced(s);
        const QList<A::Kind> kinds{A::LotSelectionChanged, A::BaseGeometryClicked, A::PolylineClicked,
                                   A::ProjectTextClicked, A::DimensionClicked, A::SupportPointCalloutClicked,
                                   A::SelectionChanged, A::Repaint};
        QCOMPARE(got.size(), kinds.size());
        for (int i = 0; i < kinds.size(); ++i) {
            QCOMPARE(got[i].kind, kinds[i]);
            QCOMPARE(got[i].index, -1);
        }
        QVERIFY(!s.anythingSelected());
    }

    void polylinePickDropsLotsFirst()
    {
        CanvasSelectionState s;
        s.lots.selected = {1, 3};
        s.lots.active = 3;
        s.baseGeometries.selected = {4};
        const QList<A> got = applyPointSelectionAnnounced(s, {C::Polyline, 7, 0.0});
        QCOMPARE(got, (QList<A>{{A::LotSelectionChanged, -1, {}}, {A::PolylineClicked, 7, {}},
                                {A::Repaint, -1, {}}, {A::SelectionChanged, -1, {}}}));
        QVERIFY(s.lots.selected.isEmpty());
        QCOMPARE(s.polylines.active, 7);
        QCOMPARE(s.baseGeometries.selected, (QSet<int>{4})); // other kinds accumulate
    }

    void lotPickSelectsLotAlone()
    {
        CanvasSelectionState s;
        s.lots.selected = {1};
        s.surveyPoints = {2};
        const QList<A> got = applyPointSelectionAnnounced(s, {C::Lot, 5, 0.0});
        QCOMPARE(got.at(0), (A{A::LotClicked, 5, {}}));
        QCOMPARE(got.at(1), (A{A::LotSelectionChanged, 5, {5}}));
        QCOMPARE(s.lots.selected, (QSet<int>{5}));
        QVERIFY(s.surveyPoints.isEmpty());
    }

    void surveyPointPickHasNoActive()
    {
        CanvasSelectionState s;
        applyPointSelectionAnnounced(s, {C::SurveyPoint, 4, 0.0});
        applyPointSelectionAnnounced(s, {C::SurveyPoint, 9, 0.0});
        QCOMPARE(s.surveyPoints, (QSet<int>{4, 9}));
    }

    void rangeCheckedSetDropsOutside()
    {
        QCOMPARE(rangeCheckedIndexSet({-1, 0, 2, 2, 5}, 3), (QSet<int>{0, 2}));
    }

    void toolSwitchPlan_data()
    {
        QTest::addColumn<M>("from");
        QTest::addColumn<M>("to");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("movePreview");
        QTest::addColumn<bool>("same");
        QTest::addColumn<bool>("deselectReference");
        QTest::addColumn<bool>("repeatable");
        QTest::addColumn<bool>("clears");
        QTest::addColumn<bool>("moveCanceled");
        QTest::addColumn<bool>("keepOrtho");
        QTest::newRow("sameTool") << M::BaseLine << M::BaseLine << true << false << true << false << false << false << false << false;
        QTest::newRow("lineClearsSelection") << M::Select << M::BaseLine << true << false << false << true << true << true << false << true;
        QTest::newRow("lineNothingSelected") << M::Select << M::BaseLine << false << false << false << true << true << false << false << true;
        QTest::newRow("copyDeselectsReference") << M::Select << M::Copy << true << false << false << true << true << false << false << false;
        QTest::newRow("rotateKeepsReference") << M::Select << M::Rotate << true << false << false << false << true << false << false << false;
        QTest::newRow("leaveMoveWithPreview") << M::Move << M::Select << false << true << false << false << false << false << true << true;
        QTest::newRow("moveToCopyKeepsPreview") << M::Move << M::Copy << false << true << false << true << true << false << false << false;
        QTest::newRow("boundaryNotRepeatable") << M::Select << M::Boundary << false << false << false << true << false << false << false << false;
        QTest::newRow("matchPropertiesClears") << M::Select << M::MatchProperties << true << false << false << true << true << true << false << false;
    }
    void toolSwitchPlan()
    {
        QFETCH(M, from);
        QFETCH(M, to);
        QFETCH(bool, selection);
        QFETCH(bool, movePreview);
        const CanvasToolSwitchPlan plan = planCanvasToolSwitch(from, to, selection, movePreview);
        QTEST(plan.sameTool, "same");
        QTEST(plan.deselectManualReference, "deselectReference");
        if (plan.sameTool)
            return;
        QTEST(plan.storeAsRepeatable, "repeatable");
        QTEST(plan.clearSelection, "clears");
        QTEST(plan.moveCanceledSignal, "moveCanceled");
        QTEST(plan.keepOrthoReference, "keepOrtho");
    }

    void toolTraits()
    {
        QCOMPARE(canvasToolTraits(M::Pan).cursor, Qt::OpenHandCursor);
        QCOMPARE(canvasToolTraits(M::DeleteVertex).cursor, Qt::ForbiddenCursor);
        QVERIFY(!canvasToolTraits(M::RasterIdentify).takesFocus);
        QVERIFY(canvasToolTraits(M::Chamfer).takesFocus);
        QCOMPARE(circleMethodForTool(M::CircleDiameter), 2);
        QCOMPARE(circleMethodName(circleMethodForTool(M::CircleTtt)), QStringLiteral("Tangente, tangente, tangente"));
        QVERIFY(!isValidCanvasToolMode(52));
    }
};

QTEST_GUILESS_MAIN(TestSelectionPicks)
#include "tst_selectionpicks.moc"
