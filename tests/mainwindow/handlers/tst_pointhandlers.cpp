#include "common/recordingedithost.h"
#include "mainwindow/handlers/pointhandlers.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

class TestPointHandlers : public QObject
{
    Q_OBJECT
private slots:
    void nextSurveyPointNumber_data();
    void nextSurveyPointNumber();
    void manualPointsAreNumberedBySourceType();
    void manualPointIdSkipsTakenIdsAndHandles();
    void manualPointIsOneUndoStep();
    void rasterElevationPoint();
    void viewerDrawTool_data();
    void viewerDrawTool();
    void creationFinish();
    void leftClickServesSidePickFirst();
    void boundaryPickFailureMessages();
};

void TestPointHandlers::nextSurveyPointNumber_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mixed") << QStringList{"007", "12", "P5", " 9 ", ""} << "13";
    QTest::newRow("carry") << QStringList{"9", "099"} << "100";
    QTest::newRow("empty") << QStringList{} << "1";
    QTest::newRow("lettersOnly") << QStringList{"P1", "A-3", "12b"} << "1";
    QTest::newRow("zeros") << QStringList{"000"} << "1";
    QTest::newRow("beyondInt64") << QStringList{"99999999999999999999999"}
                                 << "100000000000000000000000";
}

void TestPointHandlers::nextSurveyPointNumber()
{
    QFETCH(QStringList, names);
    QFETCH(QString, expected);
    QCOMPARE(Corva::nextSurveyPointNumber(names), expected);
}

void TestPointHandlers::manualPointsAreNumberedBySourceType()
{
    EditFixture f;
    f.project().lineas_data.resize(4);
    f.slot.activeModelLayer = QStringLiteral("PUNTOS");
    appendManualCadPoint(f.session, Vec3{1, 2, 3});
    QCOMPARE(f.project().lineas_data.size(), 5);
    LineData first = f.project().lineas_data.last();
    QCOMPARE(first.display_name, QStringLiteral("Punto 1"));
    QCOMPARE(first.id, QStringLiteral("BG_POINT_5"));
    QCOMPARE(first.layer, QStringLiteral("PUNTOS"));
    QCOMPARE(first.geometry_type, QStringLiteral("point"));
    QCOMPARE(first.vertices.size(), 1);
    QCOMPARE(first.vertices.first().id, QStringLiteral("P1"));
    QCOMPARE(first.vertices.first().pos.z, 3.0);
    QCOMPARE(f.slot.activeBaseGeometryIndex, 4);
    // A renamed manual point still counts.
    f.project().lineas_data.last().display_name = QStringLiteral("Otro");
    appendManualCadPoint(f.session, Vec3{4, 5, 6});
    QCOMPARE(f.project().lineas_data.last().display_name, QStringLiteral("Punto 2"));
    QCOMPARE(f.project().lineas_data.last().id, QStringLiteral("BG_POINT_6"));
}

void TestPointHandlers::manualPointIdSkipsTakenIdsAndHandles()
{
    EditFixture f;
    f.project().lineas_data.resize(4);
    f.project().lineas_data[0].id = QStringLiteral("BG_POINT_5");
    Lot lot;
    lot.handle = QStringLiteral("bg_point_6");
    f.project().poligonos_data.append(lot);
    appendManualCadPoint(f.session, Vec3{});
    QCOMPARE(f.project().lineas_data.last().id, QStringLiteral("BG_POINT_7"));
}

void TestPointHandlers::manualPointIsOneUndoStep()
{
    EditFixture f;
    f.project().active_lot_index = 0;
    f.project().poligonos_data.resize(1);
    f.slot.selectedLotIndices = {0};
    appendManualCadPoint(f.session, Vec3{});
    QCOMPARE(f.undoCount(), 1);
    QVERIFY(f.project().modified);
    QCOMPARE(f.project().active_lot_index, -1);
    QVERIFY(f.slot.selectedLotIndices.isEmpty());
    QCOMPARE(f.host.syncs, 1);
    QVERIFY(f.undo());
    QVERIFY(f.project().lineas_data.isEmpty());
}

void TestPointHandlers::rasterElevationPoint()
{
    EditFixture f;
    SurveyPoint p;
    p.nombre = QStringLiteral("41");
    f.project().puntos_topograficos.append(p);
    createSurveyPointFromRasterElevation(f.session, QPointF(500000, 8500000), 123.4567);
    QCOMPARE(f.project().puntos_topograficos.size(), 2);
    const SurveyPoint& made = f.project().puntos_topograficos.last();
    QCOMPARE(made.nombre, QStringLiteral("42"));
    QCOMPARE(made.descripcion, QStringLiteral("DSM"));
    QCOMPARE(made.layer, QStringLiteral("Puntos CSV"));
    QCOMPARE(made.pos.z, 123.4567);
    // UTM 18 S by default: the point gets its geographic position.
    QVERIFY(made.has_geographic);
    QVERIFY(made.lat < 0.0 && made.lat > -20.0);
    QVERIFY(f.project().layerByName(QStringLiteral("Puntos CSV")));
    QCOMPARE(f.session.canvas.surveyPoints, QSet<int>{1});
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Punto topográfico 42 creado con cota DSM Z=123.457"));
    QCOMPARE(f.undoCount(), 1);
}

void TestPointHandlers::viewerDrawTool_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tool");
    QTest::newRow("line") << HandlerToolMode::BaseLine << 1;
    QTest::newRow("polygon") << HandlerToolMode::BasePolygon << 3;
    QTest::newRow("polyline") << HandlerToolMode::BasePolyline << 2;
    QTest::newRow("point") << HandlerToolMode::Point << 4;
    QTest::newRow("circle3Points") << 44 << 0;
}

void TestPointHandlers::viewerDrawTool()
{
    QFETCH(int, mode);
    QFETCH(int, tool);
    const CadCreationFinish finish = decideCadCreationFinish(true, mode, true, false, true, true);
    QVERIFY(finish.handToViewer);
    QCOMPARE(finish.viewerTool, tool);
    QCOMPARE(finish.canvasTool, mode);
}

void TestPointHandlers::creationFinish()
{
    CadCreationFinish none = decideCadCreationFinish(false, 7, true, true, true, true);
    QVERIFY(!none.handToViewer && none.canvasTool == -1 && !none.focusCanvas);
    CadCreationFinish noViewer = decideCadCreationFinish(true, 7, true, true, true, false);
    QVERIFY(!noViewer.handToViewer);
    QCOMPARE(noViewer.canvasTool, HandlerToolMode::Select);
    CadCreationFinish keep = decideCadCreationFinish(true, 7, false, false, false, false);
    QCOMPARE(keep.canvasTool, -1);
    QVERIFY(keep.focusCanvas);
}

void TestPointHandlers::leftClickServesSidePickFirst()
{
    EditFixture f;
    int sides = 0;
    int edges = 0;
    auto side = [&](const QPointF&) { ++sides; };
    auto edge = [&](const QPointF&) { ++edges; };
    handleCanvasLeftClick(f.session, QPointF(), side, edge);
    QCOMPARE(sides + edges, 0);
    f.session.parallelRoadEdgePickPending = true;
    f.session.parallelRoadSidePickPending = true;
    handleCanvasLeftClick(f.session, QPointF(), side, edge);
    QCOMPARE(sides, 1);
    QCOMPARE(edges, 0);
    f.session.parallelRoadSidePickPending = false;
    handleCanvasLeftClick(f.session, QPointF(), side, edge);
    QCOMPARE(edges, 1);
    QCOMPARE(f.undoCount(), 0);
}

void TestPointHandlers::boundaryPickFailureMessages()
{
    EditFixture f;
    handleReferencePoint(f.session, Vec3{1.23456, 2, 0});
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Punto de referencia: Este=1.235, Norte=2.000"));
    QVERIFY(!handleBoundaryPick(f.session, QPointF(), [](const QPointF&, QString* e) {
        *e = QStringLiteral("  sin contorno  ");
        return false;
    }));
    QCOMPARE(f.host.lastMessage(), QStringLiteral("sin contorno"));
    QVERIFY(!handleBoundaryPick(f.session, QPointF(), [](const QPointF&, QString*) {
        return false;
    }));
    QCOMPARE(f.host.lastMessage(), QStringLiteral("KCONTORNO: no se pudo crear el contorno."));
}

QTEST_MAIN(TestPointHandlers)
#include "tst_pointhandlers.moc"
