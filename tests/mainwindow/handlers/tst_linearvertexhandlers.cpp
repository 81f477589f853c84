#include "common/recordingedithost.h"
#include "core/sidegeometry.h"
#include "mainwindow/handlers/linearvertexhandlers.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

namespace {

LineData baseGeometry(const QString& type, const QList<QPointF>& points)
{
    LineData line;
    line.geometry_type = type;
    for (const QPointF& p : points) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0};
        line.vertices.append(v);
    }
    return line;
}

PolylineData polyline(const QList<QPointF>& points)
{
    PolylineData data;
    for (const QPointF& p : points) {
        data.points.append(Vec3{p.x(), p.y(), 1});
    }
    data.label_offsets.insert(QStringLiteral("seg0"), QJsonArray{1, 2});
    return data;
}

} // namespace

class TestLinearVertexHandlers : public QObject
{
    Q_OBJECT
private slots:
    void closedness_data();
    void closedness();
    void polygonInsertAtStartSplitsClosingSide();
    void openInsertAtEndsTouchesNoBulge();
    void baseInsertOnArcKeepsTheArc();
    void roadCrossSectionGeometryIsRefused();
    void polylineMoveBelowToleranceTakesNoStep();
    void polylineInsertOnArcKeepsTheShape();
    void polylineInsertOutsideTheInteriorIsIgnored();
    void polylineDeleteAndInvert();
    void labelOffsets();
};

void TestLinearVertexHandlers::closedness_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("corners");
    QTest::addColumn<bool>("closed");
    QTest::newRow("polygon") << "polygon" << 3 << true;
    QTest::newRow("repeatedEndFour") << "polyline" << 4 << true;
    QTest::newRow("repeatedEndThree") << "polyline" << 3 << false;
}

void TestLinearVertexHandlers::closedness()
{
    QFETCH(QString, type);
    QFETCH(int, corners);
    QList<QPointF> points{QPointF(0, 0), QPointF(5, 0), QPointF(5, 5)};
    points = points.mid(0, corners - 1);
    points.append(QPointF(0, 0));
    if (type == QLatin1String("polygon")) {
        points = {QPointF(0, 0), QPointF(5, 0), QPointF(5, 5)};
    }
    QTEST(baseGeometryIsClosedForVertexEdit(baseGeometry(type, points)), "closed");
}

void TestLinearVertexHandlers::polygonInsertAtStartSplitsClosingSide()
{
    EditFixture f;
    LineData polygon = baseGeometry(QStringLiteral("polygon"),
                                    {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)});
    polygon.vertices[2].bulge = 0.3;
    f.project().lineas_data.append(polygon);
    handleBaseGeometryVertexInserted(f.session, 0, 0, Vec3{5, 5, 0});
    const LineData& edited = f.project().lineas_data[0];
    QCOMPARE(edited.vertices.size(), 4);
    QCOMPARE(edited.vertices[0].id, QStringLiteral("P1"));
    // The closing side (last to first) was the arc: it is split, the new vertex on the arc.
    QVERIFY(edited.vertices[3].bulge != 0.3);
    const SideArc before = sideArc(Vec3{10, 10, 0}, 0.3, Vec3{0, 0, 0});
    QVERIFY(std::abs(std::hypot(edited.vertices[0].pos.x - before.centreX,
                                edited.vertices[0].pos.y - before.centreY) -
                     before.radius) < 1e-9);
    QCOMPARE(f.slot.activeBaseGeometryIndex, 0);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Vértice insertado en geometría base"));
}

void TestLinearVertexHandlers::openInsertAtEndsTouchesNoBulge()
{
    EditFixture f;
    LineData line = baseGeometry(QStringLiteral("polyline"), {QPointF(0, 0), QPointF(10, 0)});
    line.vertices[0].bulge = 0.5;
    f.project().lineas_data.append(line);
    handleBaseGeometryVertexInserted(f.session, 0, 5, Vec3{20, 0, 0});
    handleBaseGeometryVertexInserted(f.session, 0, -1, Vec3{-5, 0, 0});
    const LineData& edited = f.project().lineas_data[0];
    QCOMPARE(edited.vertices.size(), 4);
    QCOMPARE(edited.vertices[0].pos.x, -5.0);
    QCOMPARE(edited.vertices[1].bulge, 0.5);
    QCOMPARE(edited.vertices[3].pos.x, 20.0);
}

void TestLinearVertexHandlers::baseInsertOnArcKeepsTheArc()
{
    EditFixture f;
    LineData line = baseGeometry(QString(), {QPointF(0, 0), QPointF(10, 0)});
    line.vertices[0].bulge = 1.0; // a half circle below the chord
    f.project().lineas_data.append(line);
    handleBaseGeometryVertexInserted(f.session, 0, 1, Vec3{5, -9, 0});
    const LineData& edited = f.project().lineas_data[0];
    QVERIFY(std::abs(edited.vertices[1].pos.y - (-5.0)) < 1e-9);
    QVERIFY(std::abs(edited.vertices[0].bulge - std::tan(3.141592653589793 / 8.0)) < 1e-9);
}

void TestLinearVertexHandlers::roadCrossSectionGeometryIsRefused()
{
    EditFixture f;
    LineData line = baseGeometry(QString(), {QPointF(0, 0), QPointF(10, 0)});
    line.source_type = QStringLiteral("road_cross_section");
    f.project().lineas_data.append(line);
    handleBaseGeometryVertexInserted(f.session, 0, 1, Vec3{5, 0, 0});
    QCOMPARE(f.project().lineas_data[0].vertices.size(), 2);
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(!f.host.messages.isEmpty());
}

void TestLinearVertexHandlers::polylineMoveBelowToleranceTakesNoStep()
{
    EditFixture f;
    f.project().polylines_data.append(polyline({QPointF(0, 0), QPointF(1, 0)}));
    handlePolylineVertexMoved(f.session, 0, 1, Vec3{1 + 5e-8, 0, 9});
    QCOMPARE(f.undoCount(), 0);
    handlePolylineVertexMoved(f.session, 0, 1, Vec3{2, 0, 9});
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.project().polylines_data[0].points[1].z, 9.0);
    // A move keeps the label offsets.
    QVERIFY(!f.project().polylines_data[0].label_offsets.isEmpty());
    QCOMPARE(f.slot.activePolylineIndex, 0);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Vértice movido en entidad lineal"));
}

void TestLinearVertexHandlers::polylineInsertOnArcKeepsTheShape()
{
    EditFixture f;
    PolylineData data = polyline({QPointF(0, 0), QPointF(10, 0), QPointF(20, 0)});
    data.bulges = {1.0, 0.0, 0.0};
    f.project().polylines_data.append(data);
    handlePolylineVertexInserted(f.session, 0, 1, Vec3{2, -1, 1});
    const PolylineData& edited = f.project().polylines_data[0];
    QCOMPARE(edited.points.size(), 4);
    // The point lies on the half circle of radius 5 around (5, 0).
    QVERIFY(std::abs(std::hypot(edited.points[1].x - 5.0, edited.points[1].y) - 5.0) < 1e-9);
    const double total = 4.0 * std::atan(edited.bulges[0]) + 4.0 * std::atan(edited.bulges[1]);
    QVERIFY(std::abs(total - 3.141592653589793) < 1e-9);
    QVERIFY(edited.label_offsets.isEmpty());
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Vértice insertado en entidad lineal"));
}

void TestLinearVertexHandlers::polylineInsertOutsideTheInteriorIsIgnored()
{
    EditFixture f;
    f.project().polylines_data.append(polyline({QPointF(0, 0), QPointF(10, 0)}));
    handlePolylineVertexInserted(f.session, 0, 0, Vec3{});
    handlePolylineVertexInserted(f.session, 0, 2, Vec3{});
    QCOMPARE(f.undoCount(), 0);
    handlePolylineVertexInserted(f.session, 0, 1, Vec3{5, 3, 0});
    QCOMPARE(f.project().polylines_data[0].points[1].y, 3.0);
}

void TestLinearVertexHandlers::polylineDeleteAndInvert()
{
    EditFixture f;
    f.project().polylines_data.append(polyline({QPointF(0, 0), QPointF(1, 0), QPointF(2, 0)}));
    handlePolylineVertexDeleted(f.session, 0, 1);
    QCOMPARE(f.project().polylines_data[0].points.size(), 2);
    QVERIFY(f.project().polylines_data[0].label_offsets.isEmpty());
    handlePolylineVertexDeleted(f.session, 0, 1);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("La entidad lineal necesita al menos 2 vértices"));
    QCOMPARE(f.undoCount(), 1);
    handlePolylineDirectionInverted(f.session, 0);
    QCOMPARE(f.project().polylines_data[0].points[0].x, 2.0);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Sentido invertido en entidad lineal"));
    QCOMPARE(f.undoCount(), 2);
}

void TestLinearVertexHandlers::labelOffsets()
{
    EditFixture f;
    f.project().polylines_data.append(polyline({QPointF(0, 0), QPointF(1, 0)}));
    handlePolylineLabelOffsetEdited(f.session, 0, QString(), QPointF(1, 1));
    handlePolylineLabelOffsetEdited(f.session, 0, QStringLiteral("k"), QPointF(qInf(), 1));
    QCOMPARE(f.undoCount(), 0);
    handlePolylineLabelOffsetEdited(f.session, 0, QStringLiteral("k"), QPointF(3, 4));
    QCOMPARE(f.project().polylines_data[0].label_offsets.value(QStringLiteral("k")).toArray(),
             (QJsonArray{3.0, 4.0}));
    QCOMPARE(f.undoCount(), 1);
    QVERIFY(f.host.messages.isEmpty());
}

QTEST_MAIN(TestLinearVertexHandlers)
#include "tst_linearvertexhandlers.moc"
