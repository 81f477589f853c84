#include "canvas/drawingcanvas.h"
#include "common/canvasfixtures.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/entities/surveypoint.h"
#include "model/entities/textdata.h"
#include "model/entities/dimension/dimensiondata.h"
#include "model/lot/lot.h"
#include "model/maps/terrain/terraincontourset.h"
#include "model/maps/terrain/terraintinsurface.h"

#include <QSignalSpy>
#include <QTimer>
#include <QTest>

using namespace Corva;
using CanvasFixtures::squareLot;

class TestDrawingCanvasData : public QObject
{
    Q_OBJECT

private slots:
    void newCanvasIsEmpty()
    {
        DrawingCanvas canvas;
        QVERIFY(!canvas.hasRenderableData());
        QCOMPARE(canvas.activeLotIndex(), -1);
        QCOMPARE(canvas.activeBaseGeometryIndex(), -1);
        QCOMPARE(canvas.canvasTheme(), DrawingCanvas::Light);
        QCOMPARE(canvas.viewScale(), 1.0);
        QCOMPARE(canvas.wheelSettleTimer()->interval(), 300);
        QVERIFY(canvas.wheelSettleTimer()->isSingleShot());
        QCOMPARE(canvas.tileRefreshTimer()->interval(), 80);
    }

    void setLotsChecksActiveIndexAndPrunesSelection()
    {
        DrawingCanvas canvas;
        QList<Lot> lots{squareLot(0, 0, 10), squareLot(10, 0, 10), squareLot(20, 0, 10)};
        canvas.setLots(&lots, 1);
        QCOMPARE(canvas.activeLotIndex(), 1);
        canvas.setSelectedLotIndices({0, 2, 7, -1});
        QCOMPARE(canvas.selectedLotIndices(), (QList<int>{0, 2}));
        lots.removeLast();
        canvas.setLots(&lots, 5);
        QCOMPARE(canvas.activeLotIndex(), -1);
        QCOMPARE(canvas.selectedLotIndices(), QList<int>{0});
        canvas.setLots(nullptr, 0);
        QCOMPARE(canvas.activeLotIndex(), -1);
        QVERIFY(canvas.selectedLotIndices().isEmpty());
    }

    // A list arriving must not make geometry 0 active: the user selected nothing.
    void setBaseGeometriesKeepsNoActiveGeometry()
    {
        DrawingCanvas canvas;
        QList<LineData> lines(3);
        canvas.setBaseGeometries(&lines);
        QCOMPARE(canvas.activeBaseGeometryIndex(), -1);
        canvas.setActiveBaseGeometryIndex(2);
        QCOMPARE(canvas.activeBaseGeometryIndex(), 2);
        // Another project's list: every reference is dropped and none becomes active.
        QList<LineData> other(3);
        canvas.setBaseGeometries(&other);
        QCOMPARE(canvas.activeBaseGeometryIndex(), -1);
    }

    void baseGeometryReferencesFollowIds()
    {
        DrawingCanvas canvas;
        QList<LineData> lines(4);
        for (int i = 0; i < lines.size(); ++i)
            lines[i].id = QStringLiteral("g%1").arg(i);
        canvas.setBaseGeometries(&lines);
        canvas.selectionState().baseGeometries.selected = {1, 2, 3};
        canvas.setActiveBaseGeometryIndex(3);
        QSignalSpy spy(&canvas, &DrawingCanvas::selectionChanged);

        // Appending changes nothing.
        lines.append(LineData{});
        lines.last().id = QStringLiteral("g4");
        canvas.setBaseGeometries(&lines);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(canvas.activeBaseGeometryIndex(), 3);

        // Removing the selected geometry 1: the later ones move one down, one signal.
        lines.removeAt(1);
        canvas.setBaseGeometries(&lines);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(canvas.selectionState().baseGeometries.selected, (QSet<int>{1, 2}));
        QCOMPARE(canvas.activeBaseGeometryIndex(), 2);

        // A change in place is noticed by the active-index setter too.
        lines.move(0, 3); // g0 to the end: g2 g3 g4 g0
        canvas.setActiveBaseGeometryIndex(3);
        QCOMPARE(canvas.selectionState().baseGeometries.selected, (QSet<int>{0, 1})); // g2, g3
        QCOMPARE(canvas.activeBaseGeometryIndex(), 3);
    }

    void roadCrossSectionsDetected()
    {
        DrawingCanvas canvas;
        QList<LineData> lines(2);
        canvas.setBaseGeometries(&lines);
        QVERIFY(!canvas.hasRoadCrossSectionGeometry());
        lines[1].source_type = QStringLiteral("Road_Cross_Section");
        const auto rev = canvas.geometryRevision();
        canvas.setBaseGeometries(&lines);
        QVERIFY(canvas.hasRoadCrossSectionGeometry());
        QVERIFY(canvas.geometryRevision() > rev);
        lines.removeLast();
        canvas.setBaseGeometries(&lines);
        QVERIFY(!canvas.hasRoadCrossSectionGeometry());
    }

    void setPolylinesClampsActiveIndex_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("pastEnd") << 7 << 2;
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("inRange") << 1 << 1;
    }
    void setPolylinesClampsActiveIndex()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        DrawingCanvas canvas;
        QList<PolylineData> polylines(3);
        canvas.setPolylines(&polylines);
        canvas.selectionState().polylines.active = before;
        canvas.setPolylines(&polylines);
        QCOMPARE(canvas.activePolylineIndex(), after);
    }

    // The active polyline index is read by the passes; an index past the list must not be stored.
    void setActivePolylineIndexRangeChecks_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("emitted");
        QTest::newRow("valid") << 1 << 1 << 1;
        QTest::newRow("pastEnd") << 3 << -1 << 0;
        QTest::newRow("negative") << -4 << -1 << 0;
    }
    void setActivePolylineIndexRangeChecks()
    {
        QFETCH(int, index);
        QFETCH(int, stored);
        QFETCH(int, emitted);
        DrawingCanvas canvas;
        QList<PolylineData> polylines(3);
        canvas.setPolylines(&polylines);
        QSignalSpy spy(&canvas, &DrawingCanvas::selectionChanged);
        canvas.setActivePolylineIndex(index);
        QCOMPARE(canvas.activePolylineIndex(), stored);
        QCOMPARE(spy.count(), emitted);
    }

    void activeSettersSignalOnlyOnChange()
    {
        DrawingCanvas canvas;
        QList<Lot> lots{squareLot(0, 0, 1), squareLot(2, 0, 1)};
        canvas.setLots(&lots, -1);
        QSignalSpy spy(&canvas, &DrawingCanvas::selectionChanged);
        canvas.setActiveLotIndex(1);
        canvas.setActiveLotIndex(1);
        canvas.setActiveLotIndex(9); // out of range → −1, a change
        QCOMPARE(spy.count(), 2);
        QCOMPARE(canvas.activeLotIndex(), -1);
    }

    void dimensionsAndTexts()
    {
        DrawingCanvas canvas;
        QList<DimensionData> dims(2);
        canvas.setProjectDimensions(&dims);
        canvas.selectionState().dimensions.active = 5;
        canvas.selectionState().dimensions.selected = {0, 1, 4};
        canvas.setProjectDimensions(&dims);
        QCOMPARE(canvas.activeDimensionIndex(), 1);
        QCOMPARE(canvas.selectionState().dimensions.selected, (QSet<int>{0, 1}));

        QList<TextData> texts(2);
        canvas.setProjectTexts(&texts);
        canvas.setActiveProjectTextIndex(3);
        QCOMPARE(canvas.activeProjectTextIndex(), -1);
        canvas.setActiveProjectTextIndex(1);
        QCOMPARE(canvas.activeProjectTextIndex(), 1);
        canvas.setProjectTexts(nullptr);
        QCOMPARE(canvas.activeProjectTextIndex(), -1);
    }

    void firstDataFramesTheView()
    {
        DrawingCanvas canvas;
        canvas.resize(800, 600);
        QList<Lot> lots{squareLot(500000, 8600000, 100)};
        canvas.setLots(&lots, 0);
        const QPointF s = canvas.worldToScreen(QPointF(500050, 8600050));
        QVERIFY(std::abs(s.x() - 400) < 1e-6);
        QVERIFY(std::abs(s.y() - 300) < 1e-6);
        // Later hand-overs keep the user's view.
        canvas.setViewState(QPointF(0, 0), 3);
        canvas.setLots(&lots, 0);
        QCOMPARE(canvas.viewScale(), 3.0);
    }

    // Indices past the list must not wait for the next hand-over to leave the selection.
    void selectedSurveyPointsPrunedAtOnce()
    {
        DrawingCanvas canvas;
        QList<SurveyPoint> points(3);
        canvas.setSurveyPoints(&points);
        QSignalSpy spy(&canvas, &DrawingCanvas::selectionChanged);
        canvas.setSelectedSurveyPointIndices({-1, 0, 2, 3, 9});
        QCOMPARE(canvas.selectedSurveyPointIndices(), (QList<int>{0, 2}));
        QCOMPARE(spy.count(), 1);
        points.removeLast();
        canvas.setSurveyPoints(&points);
        QCOMPARE(canvas.selectedSurveyPointIndices(), QList<int>{0});
    }

    void terrainCountsOnlyWhenComplete()
    {
        DrawingCanvas canvas;
        TerrainTinSurface tin;
        tin.vertices = {Vec3{0, 0, 1}, Vec3{1, 0, 1}, Vec3{0, 1, 1}};
        canvas.setTerrainTinSurface(&tin);
        QVERIFY(!canvas.hasRenderableData()); // vertices without triangles
        tin.triangles.append(TerrainTinTriangle{});
        canvas.setTerrainTinSurface(&tin);
        QVERIFY(canvas.hasRenderableData());
        canvas.setTerrainTinSurface(nullptr);
        TerrainContourSet contours;
        canvas.setTerrainContours(&contours);
        QVERIFY(!canvas.hasRenderableData());
        contours.lines.append(TerrainContourLine{});
        canvas.setTerrainContours(&contours);
        QVERIFY(canvas.hasRenderableData());
    }

    void dimensionPrototypeIsACopy()
    {
        DrawingCanvas canvas;
        DimensionData d;
        d.text_override = QStringLiteral("12.50");
        canvas.setDimensionDefaultPrototype(d);
        d.text_override.clear();
        QCOMPARE(canvas.dimensionDefaultPrototype().text_override, QStringLiteral("12.50"));
    }

    void surveyPointsMakeDataRenderable()
    {
        DrawingCanvas canvas;
        QList<SurveyPoint> points(1);
        canvas.setSurveyPoints(&points);
        QVERIFY(canvas.hasRenderableData());
        canvas.setSurveyPoints(nullptr);
        QVERIFY(!canvas.hasRenderableData());
    }
};

QTEST_MAIN(TestDrawingCanvasData)
#include "tst_drawingcanvasdata.moc"
