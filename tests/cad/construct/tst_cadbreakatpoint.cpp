#include "cad/construct/cadbreakatpoint.h"

#include "common/cadgeometryfixtures.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva;
using namespace Corva::CadBreakAtPoint;

using CadFixtures::vertex;

namespace {

LineData lineOf(const QString& id, const QList<Vertex>& vertices, const QString& entityType = {},
                const QString& geometryType = {})
{
    LineData line;
    line.id = id;
    line.vertices = vertices;
    line.entity_type = entityType;
    line.geometry_type = geometryType;
    return line;
}

PolylineData polylineOf(const QString& id, const QList<Vec3>& points)
{
    PolylineData polyline;
    polyline.id = id;
    polyline.points = points;
    return polyline;
}

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-9)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= tolerance;
}

const auto anyEntity = [](const auto&) { return true; };

} // namespace

class TestCadBreakAtPoint : public QObject
{
    Q_OBJECT

private slots:
    void curves_data()
    {
        QTest::addColumn<LineData>("line");
        QTest::addColumn<int>("vertices");
        const QList<Vertex> triangle{vertex(0, 0), vertex(4, 0), vertex(0, 3, 0.5)};
        QTest::newRow("untyped") << lineOf("a", triangle) << 3;
        QTest::newRow("lwpolyline") << lineOf("a", triangle, " lwpolyline") << 3;
        QTest::newRow("polygonOpened") << lineOf("a", triangle, "LINE", "polygon") << 4;
        QTest::newRow("circle") << lineOf("a", {vertex(0, 0)}, "CIRCLE") << 0;
        QTest::newRow("spline") << lineOf("a", triangle, "SPLINE") << 0;
        QTest::newRow("point") << lineOf("a", {vertex(0, 0)}, {}, "point") << 0;
        LineData hatched = lineOf("a", triangle);
        hatched.hatch.insert("pattern", "SOLID");
        QTest::newRow("hatch") << hatched << 0;
        LineData arc = lineOf("a", {vertex(1, 1)}, "ARC");
        arc.radius = 2;
        arc.start_angle = 350;
        arc.end_angle = 80;
        QTest::newRow("arc") << arc << 2;
        arc.end_angle = 350;
        QTest::newRow("arcFullTurn") << arc << 0;
    }
    void curves()
    {
        QFETCH(LineData, line);
        QTEST(int(curve(line).vertices.size()), "vertices");
    }

    void polygonKeepsClosingBulge()
    {
        const Curve c = curve(lineOf("a", {vertex(0, 0), vertex(4, 0), vertex(4, 4, 0.3)}, {}, "polygon"));
        QCOMPARE(c.vertices.at(2).bulge, 0.3);
        QCOMPARE(c.vertices.at(3).pos, (Vec3{0, 0, 0}));
    }

    void arcCurveRunsCounterClockwise()
    {
        LineData arc = lineOf("a", {vertex(0, 0)}, "ARC");
        arc.radius = 10;
        arc.start_angle = 0;
        arc.end_angle = 90;
        const Curve c = curve(arc);
        QVERIFY(near(QPointF(c.vertices.at(0).pos.x, c.vertices.at(0).pos.y), {10, 0}));
        QVERIFY(near(QPointF(c.vertices.at(1).pos.x, c.vertices.at(1).pos.y), {0, 10}));
        const Projection p = project(c, {10, 10});
        QCOMPARE(p.segment, 0);
        QVERIFY(near(p.point, {10 / std::sqrt(2.0), 10 / std::sqrt(2.0)}));
        QVERIFY(std::abs(p.parameter - 0.5) < 1e-12);
        // Beyond the arc's end the nearer end point is taken.
        QVERIFY(near(project(c, {-5, 12}).point, {0, 10}));
    }

    void projections_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("segment");
        QTest::addColumn<double>("distance");
        QTest::newRow("firstSide") << QPointF(2, -1) << 0 << 1.0;
        QTest::newRow("secondSide") << QPointF(5, 2) << 1 << 1.0;
        QTest::newRow("beyondEnd") << QPointF(4, 7) << 1 << 3.0;
        QTest::newRow("nan") << QPointF(std::nan(""), 0) << -1 << 0.0;
        QTest::newRow("infinite") << QPointF(std::numeric_limits<double>::infinity(), 0) << -1 << 0.0;
    }
    void projections()
    {
        QFETCH(QPointF, point);
        QFETCH(double, distance);
        const Curve c{{vertex(0, 0), vertex(4, 0), vertex(4, 4)}};
        const Projection p = project(c, point);
        QTEST(p.segment, "segment");
        QVERIFY(std::abs(p.distance - distance) < 1e-12);
    }

    void degenerateCurveHasNoSegment()
    {
        QCOMPARE(project(Curve{{vertex(1, 1), vertex(1, 1)}}, {0, 0}).segment, -1);
        QCOMPARE(project(Curve{}, {0, 0}).segment, -1);
    }

    void preview_data()
    {
        QTest::addColumn<double>("bulge");
        QTest::addColumn<int>("count");
        QTest::newRow("straight") << 0.0 << 2;
        // θ = π/2: ceil(16π) = 51 pieces, 50 interior points.
        QTest::newRow("quarterArc") << std::tan(M_PI / 8) << 52;
        // θ = 1/16 rad: ceil(2) = 2 pieces, one interior point.
        QTest::newRow("smallSweep") << std::tan(1.0 / 64) << 3;
    }
    void preview()
    {
        QFETCH(double, bulge);
        const Curve c{{vertex(0, 0, bulge), vertex(10, 0)}};
        const QList<QPointF> points = previewPoints(c);
        QTEST(int(points.size()), "count");
        QCOMPARE(points.front(), QPointF(0, 0));
        QCOMPARE(points.back(), QPointF(10, 0));
        if (points.size() == 3) {
            // The single interior point is the middle of the arc, on the bisector.
            QVERIFY(std::abs(points.at(1).x() - 5) < 1e-9);
            QVERIFY(points.at(1).y() < 0); // counter-clockwise from (0,0) to (10,0) dips below
        }
        for (const QPointF& p : points) {
            const Projection on = project(c, p);
            QVERIFY(on.distance < 1e-9);
        }
    }

    void previewOfEmptyCurve()
    {
        QVERIFY(previewPoints(Curve{}).isEmpty());
    }

    void pickRules()
    {
        QList<LineData> lines{lineOf("L0", {vertex(0, 0), vertex(10, 0)}),
                              lineOf("L1", {vertex(0, 1), vertex(10, 1)}),
                              lineOf("L2", {vertex(5, 5)})};
        QList<PolylineData> polylines{polylineOf("P0", {Vec3{0, 1, 0}, Vec3{10, 1, 0}})};
        // Tie between L1 and P0 at distance 0.5 from (5, 0.5)... and L0 too: the last wins.
        Target t = pick(lines, polylines, {5, 0.5}, 1.0, nullptr, anyEntity);
        QCOMPARE(t.kind, Target::PolylineTarget);
        QCOMPARE(t.id, QStringLiteral("P0"));
        QCOMPARE(t.index, 0);
        QCOMPARE(t.curve.vertices.size(), 2);

        t = pick(lines, {}, {5, 0.5}, 1.0, nullptr, anyEntity);
        QCOMPARE(t.id, QStringLiteral("L1"));
        // Candidates from a spatial index restrict the lines; out-of-range ones are skipped.
        const QList<int> candidates{0, 7, -1};
        t = pick(lines, {}, {5, 0.5}, 1.0, &candidates, anyEntity);
        QCOMPARE(t.id, QStringLiteral("L0"));

        lines[1].is_visible = false;
        t = pick(lines, {}, {5, 0.9}, 1.0, nullptr, anyEntity);
        QCOMPARE(t.id, QStringLiteral("L0"));
        t = pick(lines, polylines, {5, 0.9}, 1.0, nullptr, [](const auto& entity) {
            return entity.id != QStringLiteral("P0");
        });
        QCOMPARE(t.id, QStringLiteral("L0"));

        // Out of tolerance, or only a one-vertex entity near: nothing.
        t = pick(lines, polylines, {5, 5}, 1.0, nullptr, anyEntity);
        QCOMPARE(t.kind, Target::NoTarget);
        QCOMPARE(t.index, -1);
        QVERIFY(t.id.isEmpty());
        QVERIFY(t.curve.vertices.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCadBreakAtPoint)
#include "tst_cadbreakatpoint.moc"
