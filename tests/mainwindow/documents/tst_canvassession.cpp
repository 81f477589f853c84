#include "mainwindow/documents/canvassession.h"

#include <QJsonArray>
#include <QTest>

using namespace Corva;

namespace {

DocumentSlot slotWith(int lots, int bases)
{
    DocumentSlot slot;
    for (int i = 0; i < lots; ++i) {
        slot.project.poligonos_data.append(Lot());
    }
    for (int i = 0; i < bases; ++i) {
        slot.project.lineas_data.append(LineData());
    }
    return slot;
}

} // namespace

class TestCanvasSession : public QObject
{
    Q_OBJECT

private slots:
    void outOfRangeActiveLotFallsBackToLastSelected();
    void onlyOneKindActive();
    void recentLayersAndBadIndices();
    void buildWithoutCanvas();
    void canvasSelectionRoundTrip();
    void activeEntityJoinsItsSelection();
    void badViewZoomsToFit_data();
    void badViewZoomsToFit();
};

void TestCanvasSession::outOfRangeActiveLotFallsBackToLastSelected()
{
    DocumentSlot slot = slotWith(6, 0);
    restoreMainCanvasSession(
        slot, QJsonObject{{"main_canvas_session",
                           QJsonObject{{"selected_lot_indices", QJsonArray{5, 2, 2}},
                                       {"active_lot_index", 9}}}});
    QCOMPARE(slot.project.active_lot_index, 5);
    QCOMPARE(slot.selectedLotIndices, (QSet<int>{2, 5}));
}

void TestCanvasSession::onlyOneKindActive()
{
    DocumentSlot slot = slotWith(3, 3);
    restoreMainCanvasSession(slot, QJsonObject{{"main_canvas_session",
                                                QJsonObject{{"active_lot_index", 1},
                                                            {"active_base_geometry_index", 2}}}});
    QCOMPARE(slot.project.active_lot_index, 1);
    QCOMPARE(slot.activeBaseGeometryIndex, -1);
    QCOMPARE(slot.selectedLotIndices, QSet<int>{1});
    restoreMainCanvasSession(slot, QJsonObject{{"main_canvas_session",
                                                QJsonObject{{"active_base_geometry_index", 2}}}});
    QCOMPARE(slot.project.active_lot_index, -1);
    QCOMPARE(slot.activeBaseGeometryIndex, 2);
}

void TestCanvasSession::recentLayersAndBadIndices()
{
    DocumentSlot slot = slotWith(3, 0);
    slot.recentLayers = {QStringLiteral("viejo")};
    restoreMainCanvasSession(
        slot,
        QJsonObject{{"capas_recientes", QJsonArray{" Lotes ", "", 7}},
                    {"main_canvas_session",
                     QJsonObject{{"selected_lot_indices", QJsonArray{-1, 1.5, "2", 3, 0}}}}});
    QCOMPARE(slot.recentLayers, QStringList{"Lotes"});
    QCOMPARE(slot.selectedLotIndices, QSet<int>{0});
    QCOMPARE(slot.project.active_lot_index, 0);
    QCOMPARE(parseIndexArray(QJsonArray{4, 1, 1, 9}, 5), (QList<int>{1, 4}));
    // A session that is not an object: nothing selected.
    restoreMainCanvasSession(slot, QJsonObject{{"main_canvas_session", 3}});
    QVERIFY(slot.selectedLotIndices.isEmpty());
    QCOMPARE(slot.project.active_lot_index, -1);
}

void TestCanvasSession::buildWithoutCanvas()
{
    DocumentSlot slot = slotWith(4, 2);
    QVERIFY(buildMainCanvasSessionState(slot, {}).isEmpty());
    slot.selectedLotIndices = {3, 1};
    slot.project.active_lot_index = 3;
    slot.activeDimensionIndex = 0;
    const QJsonObject stored{{"view_center", QJsonArray{500000.0, 8650000.0}},
                             {"view_zoom", 2.5},
                             {"selected_base_geometry_indices", QJsonArray{1}},
                             {"active_polyline_index", 4}};
    const QJsonObject built = buildMainCanvasSessionState(slot, stored);
    QCOMPARE(built.value("selected_lot_indices").toArray(), (QJsonArray{1, 3}));
    QCOMPARE(built.value("active_lot_index").toInt(), 3);
    QCOMPARE(built.value("active_dimension_index").toInt(), 0);
    QCOMPARE(built.value("view_zoom").toDouble(), 2.5); // the canvas's part is kept
    QCOMPARE(built.value("selected_base_geometry_indices").toArray(), QJsonArray{1});
    QVERIFY(!built.contains("active_polyline_index")); // the window's own value (none) wins
}

void TestCanvasSession::canvasSelectionRoundTrip()
{
    DocumentSlot slot = slotWith(2, 4);
    slot.project.polylines_data.resize(3);
    slot.project.cotas_data.resize(2);
    CanvasSessionSelection canvas;
    canvas.baseGeometries = {3, 1, 3};
    canvas.polylines = {2};
    canvas.dimensions = {1};
    canvas.viewValid = true;
    canvas.viewEast = 512345.5;
    canvas.viewNorth = 8654321.25;
    canvas.viewZoom = 0.75;
    const QJsonObject session =
        buildMainCanvasSessionStateWithCanvas(slot, canvas);
    QCOMPARE(session.value("selected_base_geometry_indices").toArray(), (QJsonArray{1, 3}));
    QVERIFY(!session.contains("selected_survey_point_indices")); // empty sets are not written
    const QJsonObject uiState{{"main_canvas_session", session}};
    restoreMainCanvasSession(slot, uiState);
    CanvasSessionSelection expected = canvas;
    expected.baseGeometries = {1, 3};
    QCOMPARE(restoreCanvasSessionSelection(slot, uiState), expected);
    // without a view set up, no view is written and the restore zooms to fit
    canvas.viewValid = false;
    QVERIFY(!buildMainCanvasSessionStateWithCanvas(slot, canvas).contains("view_zoom"));
}

void TestCanvasSession::activeEntityJoinsItsSelection()
{
    DocumentSlot slot = slotWith(0, 3);
    slot.project.cotas_data.resize(2);
    const QJsonObject uiState{{"main_canvas_session",
                               QJsonObject{{"active_base_geometry_index", 2},
                                           {"selected_base_geometry_indices", QJsonArray{0, 7}},
                                           {"active_dimension_index", 1}}}};
    restoreMainCanvasSession(slot, uiState);
    const CanvasSessionSelection canvas = restoreCanvasSessionSelection(slot, uiState);
    QCOMPARE(canvas.baseGeometries, (QList<int>{0, 2}));
    QCOMPARE(canvas.dimensions, QList<int>{1});
}

void TestCanvasSession::badViewZoomsToFit_data()
{
    QTest::addColumn<QJsonValue>("center");
    QTest::addColumn<QJsonValue>("zoom");
    QTest::newRow("zero zoom") << QJsonValue(QJsonArray{1, 2}) << QJsonValue(0);
    QTest::newRow("zoom string") << QJsonValue(QJsonArray{1, 2}) << QJsonValue("2");
    QTest::newRow("one coordinate") << QJsonValue(QJsonArray{1}) << QJsonValue(2);
    QTest::newRow("text coordinate") << QJsonValue(QJsonArray{1, "norte"}) << QJsonValue(2);
    QTest::newRow("centre object") << QJsonValue(QJsonObject{{"x", 1}}) << QJsonValue(2);
}

void TestCanvasSession::badViewZoomsToFit()
{
    QFETCH(QJsonValue, center);
    QFETCH(QJsonValue, zoom);
    DocumentSlot slot;
    const QJsonObject uiState{
        {"main_canvas_session", QJsonObject{{"view_center", center}, {"view_zoom", zoom}}}};
    QVERIFY(!restoreCanvasSessionSelection(slot, uiState).viewValid);
}

QTEST_MAIN(TestCanvasSession)
#include "tst_canvassession.moc"
