#include "common/recordingedithost.h"
#include "mainwindow/handlers/creationhandlers.h"

#include "cad/construct/cadfactory.h"

#include <QtTest>

#include <cmath>
#include <numbers>

using namespace Corva;
using CorvaTest::EditFixture;

namespace {

QList<Vec3> square()
{
    return {Vec3{0, 0, 1}, Vec3{10, 0, 1}, Vec3{10, 10, 1}, Vec3{0, 10, 1}};
}

} // namespace

class TestCreationHandlers : public QObject
{
    Q_OBJECT
private slots:
    void circlesAreNumberedApartByRadiusAndDiameter();
    void idSearchStartsAfterTheCountIgnoringCase();
    void polygonKindFollowsTheTool_data();
    void polygonKindFollowsTheTool();
    void hatchByLayerKeepsItsFillColour();
    void polylineAndLeader();
    void armedTraceTakesThePolyline();
    void invalidInputTakesNoUndoStep();
    void surveyPointCapture();
    void arcThroughThreePoints();
    void arcParams_data();
    void arcParams();
    void splineAndEllipse();
    void createdRecordsSurviveUndo();
};

void TestCreationHandlers::circlesAreNumberedApartByRadiusAndDiameter()
{
    EditFixture f;
    f.slot.activeModelLayer = QStringLiteral("CAD");
    QVERIFY(createCircle(f.session, Vec3{1, 2, 3}, 2.5, false));
    QVERIFY(createCircle(f.session, Vec3{1, 2, 3}, 2.5, false));
    QVERIFY(createCircle(f.session, Vec3{1, 2, 3}, 1.0, true));
    const QList<LineData>& lines = f.project().lineas_data;
    QCOMPARE(lines.at(0).display_name, QStringLiteral("Circulo Base 1"));
    QCOMPARE(lines.at(1).display_name, QStringLiteral("Circulo Base 2"));
    QCOMPARE(lines.at(2).display_name, QStringLiteral("Circulo Base 1"));
    QCOMPARE(lines.at(0).id, QStringLiteral("BG_CIRCLE_1"));
    QCOMPARE(lines.at(2).id, QStringLiteral("BG_CIRCLE_3"));
    QCOMPARE(lines.at(2).source_type, QStringLiteral("manual_circle_diameter"));
    QCOMPARE(lines.at(0).layer, QStringLiteral("CAD"));
    QCOMPARE(lines.at(0).stroke_width, 0.0);
    QCOMPARE(lines.at(0).color_aci, -1);
    QCOMPARE(lines.at(0).vertices.size(), 1);
    QCOMPARE(lines.at(0).vertices.first().id, QStringLiteral("C"));
    QCOMPARE(lines.at(0).vertices.first().pos.z, 3.0);
    QCOMPARE(f.slot.activeBaseGeometryIndex, 2);
    QCOMPARE(f.undoCount(), 3);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Circulo base creado. Radio: 1.000"));
    QCOMPARE(f.host.toolModes.last(), int(CreationToolMode::Select));
}

void TestCreationHandlers::idSearchStartsAfterTheCountIgnoringCase()
{
    EditFixture f;
    LineData existing;
    existing.id = QStringLiteral("bg_circle_2");
    f.project().lineas_data.append(existing);
    createCircle(f.session, Vec3{0, 0, 0}, 1.0, false);
    QCOMPARE(f.project().lineas_data.last().id, QStringLiteral("BG_CIRCLE_3"));
}

void TestCreationHandlers::polygonKindFollowsTheTool_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::newRow("rectangle") << int(CreationToolMode::Rectangle) << "manual_rectangle" << "Rectangulo Base 1";
    QTest::newRow("square") << int(CreationToolMode::Square) << "manual_square" << "Cuadrado Base 1";
    QTest::newRow("square by radius") << int(CreationToolMode::SquareCenterRadius) << "manual_square_center_radius"
                                      << "Cuadrado Base 1";
    QTest::newRow("circle as ring") << int(CreationToolMode::CircleRadius) << "manual_circle_radius" << "Circulo Base 1";
    QTest::newRow("plain polygon") << int(CreationToolMode::BasePolygon) << "manual_polygon" << "Poligono Base 1";
    QTest::newRow("other tool") << 99 << "manual_polygon" << "Poligono Base 1";
}

void TestCreationHandlers::polygonKindFollowsTheTool()
{
    QFETCH(int, tool);
    QFETCH(QString, source);
    QFETCH(QString, name);
    EditFixture f;
    QVERIFY(createPolygon(f.session, square(), tool, HatchToolSettings{}));
    const LineData& line = f.project().lineas_data.last();
    QCOMPARE(line.source_type, source);
    QCOMPARE(line.display_name, name);
    QCOMPARE(line.id, QStringLiteral("BG_POLYGON_1"));
    QCOMPARE(line.geometry_type, QStringLiteral("polygon"));
    QCOMPARE(line.vertices.size(), 4);
    QCOMPARE(line.vertices.at(3).id, QStringLiteral("P4"));
    QCOMPARE(line.vertices.at(2).pos.z, 1.0);
    QVERIFY(f.host.lastMessage().contains(QStringLiteral("creado con 4 vertices")));
}

void TestCreationHandlers::hatchByLayerKeepsItsFillColour()
{
    EditFixture f;
    HatchToolSettings hatch;
    hatch.color = QColor(10, 120, 30);
    hatch.byLayer = true;
    QVERIFY(createPolygon(f.session, square(), CreationToolMode::Hatch, hatch));
    const LineData& line = f.project().lineas_data.last();
    QCOMPARE(line.entity_type, QStringLiteral("HATCH"));
    QVERIFY(line.has_fill);
    QCOMPARE(line.fill_g, 120);
    QCOMPARE(line.color_r, -1);
    QVERIFY(line.fill_uses_entity_color);
    QVERIFY(!line.hatch.isEmpty());
    QCOMPARE(line.display_name, QStringLiteral("Hatch Base 1"));
}

void TestCreationHandlers::polylineAndLeader()
{
    EditFixture f;
    QVERIFY(createPolyline(f.session, {Vec3{0, 0, 0}, Vec3{5, 0, 0}}, CreationToolMode::BaseLine));
    QCOMPARE(f.project().lineas_data.last().display_name, QStringLiteral("Linea Base 1"));
    QCOMPARE(f.project().lineas_data.last().id, QStringLiteral("BG_POLYLINE_1"));
    QVERIFY(createPolyline(f.session, {Vec3{0, 0, 0}, Vec3{5, 5, 0}}, CreationToolMode::Leader));
    const LineData& leader = f.project().lineas_data.last();
    QCOMPARE(leader.entity_type, QStringLiteral("MULTILEADER"));
    QVERIFY(!leader.leader.isEmpty());
    QCOMPARE(leader.display_name, QStringLiteral("Directriz 1"));
    QVERIFY(f.host.lastMessage().startsWith(QStringLiteral("Directriz creada con 2 anclajes.")));
    QVERIFY(createPolyline(f.session, {Vec3{0, 0, 0}, Vec3{1, 1, 0}, Vec3{2, 0, 0}}, CreationToolMode::BasePolyline));
    QCOMPARE(f.project().lineas_data.last().display_name, QStringLiteral("Polilinea Base 1"));
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Polilinea base creada con 3 puntos. Use clic derecho para convertirla en Entidad de Plano Lineal."));
}

void TestCreationHandlers::armedTraceTakesThePolyline()
{
    EditFixture f;
    QList<Vec3> traced;
    const bool created = createPolyline(f.session, {Vec3{0, 0, 0}, Vec3{5, 0, 0}}, CreationToolMode::BasePolyline,
                                        [&traced](const QList<Vec3>& points) {
                                            traced = points;
                                            return true;
                                        });
    QVERIFY(!created);
    QCOMPARE(traced.size(), 2);
    QVERIFY(f.project().lineas_data.isEmpty());
    QCOMPARE(f.undoCount(), 0);
}

void TestCreationHandlers::invalidInputTakesNoUndoStep()
{
    EditFixture f;
    QVERIFY(!createCircle(f.session, Vec3{}, 0.0, false));
    QVERIFY(!createCircle(f.session, Vec3{}, qQNaN(), false));
    QVERIFY(!createPolyline(f.session, {Vec3{}}, CreationToolMode::BasePolyline));
    QVERIFY(!createArc(f.session, {Vec3{0, 0, 0}, Vec3{1, 1, 0}, Vec3{2, 2, 0}}));
    QVERIFY(!createSpline(f.session, {Vec3{0, 0, 0}, Vec3{1, 1, 0}}));
    QVERIFY(!createEllipse(f.session, Vec3{}, 1e-10, 2.0, 0.0));
    QVERIFY(!createEllipse(f.session, Vec3{}, qInf(), 2.0, 0.0));
    // A ring needs three corners; a corner at infinity is refused everywhere.
    QVERIFY(!createPolygon(f.session, {Vec3{0, 0, 0}, Vec3{1, 0, 0}}, CreationToolMode::BasePolygon, HatchToolSettings{}));
    QVERIFY(!createPolygon(f.session, {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{qInf(), 1, 0}}, CreationToolMode::BasePolygon,
                           HatchToolSettings{}));
    QVERIFY(!createPolyline(f.session, {Vec3{0, 0, 0}, Vec3{qQNaN(), 0, 0}}, CreationToolMode::BasePolyline));
    QVERIFY(!createPoint(f.session, Vec3{qInf(), 0, 0}, nullptr));
    QVERIFY(!createCircle(f.session, Vec3{qQNaN(), 0, 0}, 1.0, false));
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(f.project().lineas_data.isEmpty());
    QVERIFY(f.host.messages.isEmpty());
}

void TestCreationHandlers::surveyPointCapture()
{
    EditFixture f;
    for (const char* name : {"7", "12", "A3", "-5"}) {
        SurveyPoint p;
        p.nombre = QString::fromLatin1(name);
        f.project().puntos_topograficos.append(p);
    }
    const QString layer = QStringLiteral("  ");
    QVERIFY(createPoint(f.session, Vec3{500000, 8600000, 120}, &layer));
    const SurveyPoint& p = f.project().puntos_topograficos.last();
    QCOMPARE(p.nombre, QStringLiteral("13"));
    QCOMPARE(p.layer, QStringLiteral("Puntos CSV"));
    QCOMPARE(p.pos.z, 120.0);
    QCOMPARE(f.session.canvas.surveyPoints, QSet<int>{4});
    QCOMPARE(f.undoCount(), 1);
    QVERIFY(f.project().lineas_data.isEmpty());

    // Without capture a CAD point is made.
    QVERIFY(createPoint(f.session, Vec3{1, 2, 0}, nullptr));
    QCOMPARE(f.project().lineas_data.size(), 1);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Punto CAD creado en E=1.000 N=2.000 — clic para siguiente, Esc para salir"));
}

void TestCreationHandlers::arcThroughThreePoints()
{
    EditFixture f;
    QVERIFY(createArc(f.session, {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{-1, 0, 0}}));
    const LineData& arc = f.project().lineas_data.last();
    QCOMPARE(arc.entity_type, QStringLiteral("ARC"));
    QCOMPARE(arc.display_name, QStringLiteral("Arco Base 1"));
    QCOMPARE(arc.id, QStringLiteral("BG_ARC_1"));
    QVERIFY(std::abs(arc.radius - 1.0) < 1e-12);
    QVERIFY(std::abs(arc.start_angle - 0.0) < 1e-9);
    QVERIFY(std::abs(arc.end_angle - 180.0) < 1e-9);
    QCOMPARE(f.session.canvas.baseGeometries.selected, QSet<int>{0});
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Arco base CAD creado"));
}

void TestCreationHandlers::arcParams_data()
{
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<QPointF>("p2");
    QTest::addColumn<QPointF>("p3");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");

    QTest::newRow("counter-clockwise from p1") << QPointF(1, 0) << QPointF(0, 1) << QPointF(-1, 0) << 0.0 << 180.0;
    QTest::newRow("clockwise stored from p3") << QPointF(-1, 0) << QPointF(0, 1) << QPointF(1, 0) << 0.0 << 180.0;
    QTest::newRow("through the east") << QPointF(0, -1) << QPointF(1, 0) << QPointF(0, 1) << 270.0 << 450.0;
}

void TestCreationHandlers::arcParams()
{
    QFETCH(QPointF, p1);
    QFETCH(QPointF, p2);
    QFETCH(QPointF, p3);
    QFETCH(double, start);
    QFETCH(double, end);
    const CadFactory::ArcParams a = CadFactory::arcParamsFromThreePoints(p1, p2, p3);
    QVERIFY(a.valid);
    QVERIFY(std::abs(a.startAngle - start) < 1e-9);
    QVERIFY(std::abs(a.endAngle - end) < 1e-9);
    QVERIFY(std::abs(a.radius - 1.0) < 1e-12);
}

void TestCreationHandlers::splineAndEllipse()
{
    EditFixture f;
    QVERIFY(createSpline(f.session, {Vec3{0, 0, 0}, Vec3{1, 1, 0}, Vec3{2, 0, 0}}));
    const LineData& spline = f.project().lineas_data.last();
    QCOMPARE(spline.entity_type, QStringLiteral("SPLINE"));
    QCOMPARE(spline.vertices.size(), 3);
    QCOMPARE(spline.vertices.at(2).id, QStringLiteral("P3"));
    QCOMPARE(spline.display_name, QStringLiteral("Spline Base 1"));

    // Turned a quarter: the X semi-axis runs north; elevations are 0.
    QVERIFY(createEllipse(f.session, Vec3{10, 20, 5}, 4.0, 1.0, std::numbers::pi / 2));
    const LineData& ellipse = f.project().lineas_data.last();
    QCOMPARE(ellipse.vertices.size(), 64);
    QCOMPARE(ellipse.geometry_type, QStringLiteral("polygon"));
    double north = -1e9, east = -1e9;
    for (const Vertex& v : ellipse.vertices) {
        north = std::max(north, v.pos.y - 20);
        east = std::max(east, v.pos.x - 10);
        QCOMPARE(v.pos.z, 0.0);
    }
    QVERIFY(std::abs(north - 4.0) < 1e-9);
    QVERIFY(std::abs(east - 1.0) < 1e-9);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Elipse base creada con 64 vertices"));
}

void TestCreationHandlers::createdRecordsSurviveUndo()
{
    EditFixture f;
    createPolygon(f.session, square(), CreationToolMode::BasePolygon, HatchToolSettings{});
    createCircle(f.session, Vec3{}, 1.0, false);
    QCOMPARE(f.project().lineas_data.size(), 2);
    QVERIFY(f.undo());
    QCOMPARE(f.project().lineas_data.size(), 1);
    QVERIFY(f.undo());
    QVERIFY(f.project().lineas_data.isEmpty());
}

QTEST_MAIN(TestCreationHandlers)
#include "tst_creationhandlers.moc"
