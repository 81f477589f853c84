#include "cad/geometry/cadfillet.h"

#include "common/cadgeometryfixtures.h"

#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva;
using namespace Corva::CadFillet;

using CadFixtures::vertex;

namespace {

LineData lineOf(const QString& type, const QList<Vertex>& vertices, const QString& geometry = {})
{
    LineData line;
    line.id = QStringLiteral("BG_1");
    line.entity_type = type;
    line.geometry_type = geometry;
    line.vertices = vertices;
    return line;
}

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-9)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= tolerance;
}

} // namespace

class TestCadFillet : public QObject
{
    Q_OBJECT

private slots:
    void objectFromLine_data();
    void objectFromLine();
    void repeatedVerticesAreMergedKeepingTheArc();
    void arcAnglesRoundTrip_data();
    void arcAnglesRoundTrip();
    void previewPoints();
    void nearestSegment();
    void texts();
};

void TestCadFillet::objectFromLine_data()
{
    QTest::addColumn<LineData>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("vertexCount");
    QTest::addColumn<bool>("closed");

    LineData arc = lineOf(QStringLiteral("arc"), {vertex(1, 1)});
    arc.radius = 2.0;
    arc.start_angle = 0.0;
    arc.end_angle = 90.0;
    QTest::newRow("arc") << arc << int(Object::Arc) << 2 << false;
    LineData flatArc = arc;
    flatArc.end_angle = 0.0;
    QTest::newRow("arc without span") << flatArc << int(Object::Invalid) << 0 << false;

    LineData circle = lineOf(QStringLiteral("CIRCLE"), {vertex(1, 1)});
    circle.radius = 2.0;
    QTest::newRow("circle") << circle << int(Object::Circle) << 0 << false;

    QTest::newRow("line") << lineOf(QStringLiteral("LINE"), {vertex(0, 0, 0.3), vertex(4, 0, 0.2)})
                          << int(Object::Line) << 2 << false;
    QTest::newRow("line as polygon") << lineOf(QStringLiteral("LINE"), {vertex(0, 0), vertex(4, 0)}, QStringLiteral("POLYGON"))
                                     << int(Object::Polyline) << 2 << true;
    QTest::newRow("untyped polyline") << lineOf(QString(), {vertex(0, 0), vertex(4, 0), vertex(4, 4)})
                                      << int(Object::Polyline) << 3 << false;
    QTest::newRow("closed ring repeating its start")
        << lineOf(QStringLiteral("LWPOLYLINE"), {vertex(0, 0), vertex(4, 0), vertex(4, 4), vertex(0, 4), vertex(0, 0)},
                  QStringLiteral("polygon"))
        << int(Object::Polyline) << 4 << true;
    QTest::newRow("one vertex") << lineOf(QStringLiteral("LINE"), {vertex(0, 0)}) << int(Object::Invalid) << 0 << false;
    QTest::newRow("ellipse") << lineOf(QStringLiteral("ELLIPSE"), {vertex(0, 0), vertex(1, 0)}) << int(Object::Invalid) << 0 << false;
    QTest::newRow("point") << lineOf(QStringLiteral("LINE"), {vertex(0, 0), vertex(1, 0)}, QStringLiteral("Point"))
                           << int(Object::Invalid) << 0 << false;
    LineData hatched = lineOf(QStringLiteral("LWPOLYLINE"), {vertex(0, 0), vertex(1, 0)});
    hatched.hatch = QJsonObject{{QStringLiteral("pattern"), QStringLiteral("SOLID")}};
    QTest::newRow("hatch") << hatched << int(Object::Invalid) << 0 << false;
    QTest::newRow("non-finite vertex") << lineOf(QStringLiteral("LINE"), {vertex(0, 0), vertex(qQNaN(), 0)})
                                       << int(Object::Invalid) << 0 << false;
}

void TestCadFillet::objectFromLine()
{
    QFETCH(LineData, line);
    QFETCH(int, kind);
    QFETCH(int, vertexCount);
    QFETCH(bool, closed);

    const Object o = CadFillet::objectFromLine(line);
    QCOMPARE(o.kind, kind);
    QCOMPARE(int(o.vertices.size()), vertexCount);
    QCOMPARE(o.closed, closed);
    QCOMPARE(o.valid(), kind != Object::Invalid);
    if (kind == Object::Line) {
        QCOMPARE(o.vertices.at(0).bulge, 0.0);
        QCOMPARE(o.vertices.at(1).bulge, 0.0);
    }
}

void TestCadFillet::repeatedVerticesAreMergedKeepingTheArc()
{
    // The repeated corner carries the arc's bulge: merged, the arc stays on the side before it.
    const Object o = CadFillet::objectFromLine(
        lineOf(QStringLiteral("LWPOLYLINE"), {vertex(0, 0), vertex(4, 0, 0.0), vertex(4, 0, 0.5), vertex(8, 0)}));
    QCOMPARE(o.kind, int(Object::Polyline));
    QCOMPARE(o.vertices.size(), 3);
    QCOMPARE(o.vertices.at(1).bulge, 0.5);
    QCOMPARE(o.segmentCount(), 2);
}

void TestCadFillet::arcAnglesRoundTrip_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("expectedStart");
    QTest::addColumn<double>("expectedEnd");

    QTest::newRow("first quadrant") << 30.0 << 120.0 << 30.0 << 120.0;
    QTest::newRow("across east") << 300.0 << 60.0 << 300.0 << 420.0;
    QTest::newRow("negative start") << -90.0 << 0.0 << 270.0 << 360.0;
}

void TestCadFillet::arcAnglesRoundTrip()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, expectedStart);
    QFETCH(double, expectedEnd);

    const Object arc = arcFromCenterAngles(QPointF(1, 2), 3.0, start, end, 7.5);
    QCOMPARE(arc.kind, int(Object::Arc));
    QCOMPARE(arc.vertices.at(0).pos.z, 7.5);
    QPointF c;
    double r = 0.0, a0 = 0.0, a1 = 0.0;
    QVERIFY(arcToCenterAngles(arc, &c, &r, &a0, &a1));
    QVERIFY(near(c, QPointF(1, 2), 1e-9));
    QVERIFY(std::abs(r - 3.0) < 1e-9);
    QVERIFY2(std::abs(a0 - expectedStart) < 1e-9, qPrintable(QString::number(a0)));
    QVERIFY2(std::abs(a1 - expectedEnd) < 1e-9, qPrintable(QString::number(a1)));

    // Run backwards (negative bulge) it is the same counter-clockwise arc.
    Object reversed = arc;
    reversed.vertices = {arc.vertices.at(1), arc.vertices.at(0)};
    reversed.vertices[0].bulge = -arc.vertices.at(0).bulge;
    reversed.vertices[1].bulge = 0.0;
    QVERIFY(arcToCenterAngles(reversed, nullptr, nullptr, &a0, &a1));
    QVERIFY(std::abs(a0 - expectedStart) < 1e-9);
    QVERIFY(std::abs(a1 - expectedEnd) < 1e-9);

    QCOMPARE(arcFromCenterAngles(QPointF(), 3.0, 45.0, 405.0, 0.0).kind, int(Object::Invalid));
    QCOMPARE(arcFromCenterAngles(QPointF(), 0.0, 0.0, 90.0, 0.0).kind, int(Object::Invalid));
}

void TestCadFillet::previewPoints()
{
    Object circle;
    circle.kind = Object::Circle;
    circle.center = QPointF(1, 1);
    circle.radius = 2.0;
    const QList<QPointF> ring = CadFillet::previewPoints(circle);
    QCOMPARE(ring.size(), 97);
    QVERIFY(near(ring.first(), ring.last()));

    Object half;
    half.kind = Object::Arc;
    half.vertices = {vertex(0, 0, 1.0), vertex(2, 0)};
    const QList<QPointF> arc = CadFillet::previewPoints(half);
    // ceil(32·π) = 101 pieces: the start, 100 inner points and the end.
    QCOMPARE(arc.size(), 102);
    QCOMPARE(arc.first(), QPointF(0, 0));
    QCOMPARE(arc.last(), QPointF(2, 0));
    // Counter-clockwise from (0,0) to (2,0): every inner point on the unit circle about (1,0),
    // south of the chord.
    for (int i = 1; i + 1 < arc.size(); ++i) {
        QVERIFY(std::abs(std::hypot(arc.at(i).x() - 1.0, arc.at(i).y()) - 1.0) < 1e-12);
        QVERIFY(arc.at(i).y() < 0.0);
    }

    Object square;
    square.kind = Object::Polyline;
    square.closed = true;
    square.vertices = {vertex(0, 0), vertex(1, 0), vertex(1, 1), vertex(0, 1)};
    const QList<QPointF> outline = CadFillet::previewPoints(square);
    QCOMPARE(outline.size(), 5);
    QCOMPARE(outline.last(), QPointF(0, 0));
}

void TestCadFillet::nearestSegment()
{
    Object polyline;
    polyline.kind = Object::Polyline;
    polyline.vertices = {vertex(0, 0), vertex(10, 0), vertex(10, 10, 1.0), vertex(10, 20)};
    SegmentHit hit = CadFillet::nearestSegment(polyline, QPointF(5, 1));
    QCOMPARE(hit.index, 0);
    QCOMPARE(hit.distance, 1.0);
    // The half circle from (10,10) to (10,20) bulges to the east; a point beyond its start,
    // outside the sweep, takes the nearer end.
    hit = CadFillet::nearestSegment(polyline, QPointF(16, 15));
    QCOMPARE(hit.index, 2);
    QVERIFY(near(hit.point, QPointF(15, 15), 1e-9));
    hit = CadFillet::nearestSegment(polyline, QPointF(9, 14));
    QCOMPARE(hit.index, 1);

    QCOMPARE(CadFillet::nearestSegment(Object{}, QPointF()).index, -1);
    QCOMPARE(CadFillet::nearestSegment(Object{}, QPointF()).distance, std::numeric_limits<double>::infinity());
}

void TestCadFillet::texts()
{
    Settings s;
    s.radius = 2.5;
    QCOMPARE(settingsLine(Fillet, s), QStringLiteral("Parámetros actuales: Modo = Recortar, Radio = 2.5000"));
    s.trim = false;
    s.method = ByAngle;
    s.length = 1;
    s.angle = 45;
    QCOMPARE(settingsLine(Chamfer, s),
             QStringLiteral("(Modo Desactivar recortar) Longitud de chaflán actual = 1.0000, Ángulo = 45.0000"));
    QCOMPARE(statusMessage(Fillet, NoIntersection, s), QStringLiteral("No hay un empalme válido con el radio 2.5000"));
    s.radius = 0.0;
    QCOMPARE(statusMessage(Fillet, NoIntersection, s), QStringLiteral("No se ha encontrado intersección entre los objetos."));
    QVERIFY(statusMessage(Chamfer, Ok, s).isNull());
    QCOMPARE(statusMessage(Chamfer, InvalidObject, s),
             QStringLiteral("No se puede achaflanar ese objeto: designe una línea o polilínea."));
    QCOMPARE(commandName(Fillet), QStringLiteral("EMPALME"));
    QCOMPARE(commandName(Chamfer), QStringLiteral("CHAFLAN"));
    LineData line;
    line.id = QStringLiteral("BG_7");
    QCOMPARE(lineIdentity(line, 3), QStringLiteral("BG_7#3"));
}

QTEST_GUILESS_MAIN(TestCadFillet)
#include "tst_cadfillet.moc"
