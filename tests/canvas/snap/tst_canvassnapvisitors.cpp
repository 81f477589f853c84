#include "canvas/snap/canvassnapvisitors.h"

#include "core/vertex.h"
#include "model/entities/linedata.h"
#include "model/entities/surveypoint.h"

#include <QTest>

#include <cmath>

using namespace Corva;
using Kind = SnapCandidate::Kind;
using CanvasSnapVisitors::SnapSwitches;

namespace {

LineData lineOf(const QList<QPointF>& points, const QString& entityType = {})
{
    LineData line;
    for (const QPointF& p : points) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0};
        line.vertices.append(v);
    }
    line.entity_type = entityType;
    return line;
}

LineData arcOf(QPointF centre, double radius, double startDeg, double endDeg)
{
    LineData arc = lineOf({centre}, "ARC");
    arc.radius = radius;
    arc.start_angle = startDeg;
    arc.end_angle = endDeg;
    return arc;
}

LineData circleOf(QPointF centre, double radius)
{
    LineData circle = lineOf({centre}, "CIRCLE");
    circle.radius = radius;
    return circle;
}

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-9)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= tolerance;
}

// The relative-ortho ray from the origin along +x, the cursor constrained to (10, 0), 2 units
// of tolerance.
RelativeOrtho::RaySnapQuery<SnapCandidate> rayQuery()
{
    RelativeOrtho::RaySnapQuery<SnapCandidate> q;
    q.ray.valid = true;
    q.ray.anchor = QPointF(0, 0);
    q.ray.axis = QPointF(1, 0);
    q.ray.point = QPointF(10, 0);
    q.range = 2.0;
    return q;
}

SnapSwitches switchesOf(const QString& on)
{
    SnapSwitches s;
    s.vertices = on.contains('v');
    s.segments = on.contains('s');
    s.midpoints = on.contains('m');
    s.intersections = on.contains('i');
    return s;
}

} // namespace

Q_DECLARE_METATYPE(QList<Corva::LineData>)

class TestCanvasSnapVisitors : public QObject
{
    Q_OBJECT

private slots:
    void relativeOrtho_data()
    {
        QTest::addColumn<QList<LineData>>("lines");
        QTest::addColumn<bool>("surveyPoint");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<uint>("mask");

        const QList<LineData> none;
        QTest::newRow("surveyPointWithVertexSnapOff") << none << true << "" << int(Kind::Vertex) << QPointF(11, 0) << 0u;
        QTest::newRow("vertexWithVertexSnapOff") << QList<LineData>{lineOf({{11, 0}, {11, 30}})} << false << ""
                                                 << int(Kind::None) << QPointF() << 0u;
        QTest::newRow("vertexOnRay") << QList<LineData>{lineOf({{11, 0}, {11, 30}})} << false << "v"
                                     << int(Kind::Vertex) << QPointF(11, 0) << 0u;
        QTest::newRow("vertexOffTheLine") << QList<LineData>{lineOf({{11, 1e-5}, {11, 30}})} << false << "v"
                                          << int(Kind::None) << QPointF() << 0u;
        QTest::newRow("vertexBehindOrigin") << QList<LineData>{lineOf({{-1, 0}, {-1, 30}})} << false << "v"
                                            << int(Kind::None) << QPointF() << 0u;
        // Both switches: the crossing is offered as intersection and as segment at one point.
        QTest::newRow("segmentAndIntersection") << QList<LineData>{lineOf({{11, -5}, {11, 5}})} << false << "si"
                                                << int(Kind::Intersection) << QPointF(11, 0)
                                                << ((1u << Kind::Segment) | (1u << Kind::Intersection));
        QTest::newRow("segmentOnly") << QList<LineData>{lineOf({{11, -5}, {11, 5}})} << false << "s"
                                     << int(Kind::Segment) << QPointF(11, 0) << 0u;
        QTest::newRow("segmentSwitchesOff") << QList<LineData>{lineOf({{11, -5}, {11, 5}})} << false << ""
                                            << int(Kind::None) << QPointF() << 0u;
        QTest::newRow("midpointOnRay") << QList<LineData>{lineOf({{10, -3}, {12, 3}})} << false << "m"
                                       << int(Kind::Midpoint) << QPointF(11, 0) << 0u;
        QTest::newRow("circleCrossing") << QList<LineData>{circleOf({12, 0}, 1)} << false << "s"
                                        << int(Kind::Segment) << QPointF(11, 0) << 0u;
        QTest::newRow("circleNeedsSegmentSwitches") << QList<LineData>{circleOf({12, 0}, 1)} << false << "m"
                                                    << int(Kind::None) << QPointF() << 0u;
        QTest::newRow("arcCrossingInSweep") << QList<LineData>{arcOf({12, 0}, 1, 90, 270)} << false << "i"
                                            << int(Kind::Intersection) << QPointF(11, 0) << 0u;
        QTest::newRow("arcCrossingOutsideSweep") << QList<LineData>{arcOf({12, 0}, 1, -90, 90)} << false << "i"
                                                 << int(Kind::None) << QPointF() << 0u;
    }
    void relativeOrtho()
    {
        QFETCH(QList<LineData>, lines);
        QFETCH(bool, surveyPoint);
        QFETCH(QString, switches);
        QFETCH(int, kind);
        QFETCH(QPointF, point);
        QFETCH(uint, mask);
        QList<SurveyPoint> points;
        if (surveyPoint) {
            SurveyPoint p;
            p.pos = Vec3{11, 0, 0};
            points.append(p);
        }
        SnapSpatialIndex index;
        index.rebuild({}, &lines, &points, nullptr, nullptr, {}, {}, nullptr);
        RelativeOrtho::RaySnapQuery<SnapCandidate> q = rayQuery();
        CanvasSnapVisitors::walkRelativeOrtho(index, q, switchesOf(switches));
        QCOMPARE(int(q.best.kind), kind);
        if (kind != int(Kind::None)) {
            QVERIFY2(near(q.best.point, point, 1e-9), qPrintable(QStringLiteral("%1,%2").arg(q.best.point.x()).arg(q.best.point.y())));
            QCOMPARE(q.best.distance, std::hypot(point.x() - 10.0, point.y()));
            QCOMPARE(q.best.kindMask, mask);
        }
    }

    // A segment of the entity being edited that ends at the moved grip gives no anchor and is
    // no target; its other segments still give both.
    void extensionSkipsGripSegments()
    {
        const QList<LineData> lines{lineOf({{0, 0}, {10, 0}, {10, 10}})};
        SnapSpatialIndex index;
        index.rebuild({}, &lines, nullptr, nullptr, nullptr, {}, {}, nullptr);
        const SnapSpatialIndex::Exclusion grip{index.lineSlots.at(0).owner, QPointF(10, 10)};
        QVERIFY(grip.owner >= 0);
        const auto anchors = CanvasSnapVisitors::extensionAnchors(index, QPointF(5, 5), 20, &grip);
        QCOMPARE(anchors.size(), 2);
        QVERIFY(near(anchors[0].point, {0, 0}) && near(anchors[0].direction, {-1, 0}));
        QVERIFY(near(anchors[1].point, {10, 0}) && near(anchors[1].direction, {1, 0}));
        const auto targets = CanvasSnapVisitors::extensionTargets(index, QPointF(5, 5), 20, &grip);
        QCOMPARE(targets.segments.size(), 1);

        const auto free = CanvasSnapVisitors::extensionAnchors(index, QPointF(5, 5), 20, nullptr);
        QCOMPARE(free.size(), 4);
    }

    // Arc anchors are the tangents leaving its ends: backwards at the start, onwards at the end.
    void extensionArcTangents()
    {
        const QList<LineData> lines{arcOf({0, 0}, 5, 0, 90)};
        SnapSpatialIndex index;
        index.rebuild({}, &lines, nullptr, nullptr, nullptr, {}, {}, nullptr);
        const auto anchors = CanvasSnapVisitors::extensionAnchors(index, QPointF(3, 3), 10, nullptr);
        QCOMPARE(anchors.size(), 2);
        QVERIFY(near(anchors[0].point, {5, 0}, 1e-9) && near(anchors[0].direction, {0, -1}, 1e-12));
        QVERIFY(near(anchors[1].point, {0, 5}, 1e-9) && near(anchors[1].direction, {-1, 0}, 1e-12));
        const auto targets = CanvasSnapVisitors::extensionTargets(index, QPointF(3, 3), 10, nullptr);
        QCOMPARE(targets.arcs.size(), 1);
        QCOMPARE(targets.arcs[0].radius, 5.0);
    }

    // A piece of a sampled spline gives no anchor but is still a target; circles are targets.
    void extensionSplinePiecesAreTargetsOnly()
    {
        const QList<LineData> lines{lineOf({{0, 0}, {5, 5}, {10, 0}}, "SPLINE"), circleOf({20, 0}, 2)};
        SnapSpatialIndex index;
        index.rebuild({}, &lines, nullptr, nullptr, nullptr, {}, {}, nullptr);
        QVERIFY(CanvasSnapVisitors::extensionAnchors(index, QPointF(5, 3), 30, nullptr).isEmpty());
        const auto targets = CanvasSnapVisitors::extensionTargets(index, QPointF(5, 3), 30, nullptr);
        QVERIFY(targets.segments.size() > 4);
        QCOMPARE(targets.circles.size(), 1);
    }
};

QTEST_APPLESS_MAIN(TestCanvasSnapVisitors)
#include "tst_canvassnapvisitors.moc"
