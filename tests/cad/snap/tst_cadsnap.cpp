#include "cad/snap/cadsnap.h"

#include "core/vertex.h"
#include "model/entities/linedata.h"

#include <QTest>

#include <cmath>

using namespace Corva;
using Kind = SnapCandidate::Kind;

namespace {

SnapCandidate make(Kind kind, QPointF point, double distance, std::uint32_t mask = 0)
{
    SnapCandidate c;
    c.kind = kind;
    c.point = point;
    c.distance = distance;
    c.kindMask = mask;
    return c;
}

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

void build(SnapSpatialIndex& index, const QList<LineData>& lines)
{
    index.rebuild({}, &lines, nullptr, nullptr, nullptr, {}, {}, nullptr);
}

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-9)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= tolerance;
}

} // namespace

class TestCadSnap : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<SnapCandidate>("best");
        QTest::addColumn<SnapCandidate>("candidate");
        QTest::addColumn<int>("kind");
        QTest::addColumn<uint>("mask");
        QTest::newRow("emptyBestTakesAll") << SnapCandidate{} << make(Kind::Vertex, {0, 0}, 3, 0x4) << 2 << 0x4u;
        QTest::newRow("emptyCandidateIgnored") << make(Kind::Vertex, {0, 0}, 3) << SnapCandidate{} << 2 << 0u;
        QTest::newRow("segmentNeverBeatsVertex") << make(Kind::Vertex, {0, 0}, 5) << make(Kind::Segment, {3, 0}, 0.1)
                                                 << 2 << 0u;
        QTest::newRow("extensionBeatsSegment") << make(Kind::Segment, {0, 0}, 0.1) << make(Kind::Extension, {3, 0}, 5)
                                               << 7 << 0u;
        QTest::newRow("highBeatsPlainExtension") << make(Kind::Extension, {0, 0}, 0.1)
                                                 << make(Kind::Perpendicular, {3, 0}, 5) << 6 << 0u;
        QTest::newRow("intersectingExtensionByDistance") << make(Kind::Extension, {0, 0}, 0.1, 0xA0)
                                                         << make(Kind::Vertex, {3, 0}, 5) << 7 << 0xA0u;
        QTest::newRow("equalDistanceKeepsFirst") << make(Kind::Vertex, {0, 0}, 1) << make(Kind::Midpoint, {3, 0}, 1)
                                                 << 2 << 0u;
        QTest::newRow("nearerWins") << make(Kind::Vertex, {0, 0}, 1) << make(Kind::Midpoint, {3, 0}, 0.5) << 3 << 0u;
        // Merge tolerance 0.5: 0.3 apart pool their kinds, 0.6 apart do not.
        QTest::newRow("merge") << make(Kind::Intersection, {0, 0}, 1) << make(Kind::Extension, {0.3, 0}, 2) << 5
                               << 0xA0u;
        QTest::newRow("noMerge") << make(Kind::Intersection, {0, 0}, 1) << make(Kind::Extension, {0.6, 0}, 2) << 5
                                 << 0u;
    }
    void choice()
    {
        QFETCH(SnapCandidate, best);
        QFETCH(SnapCandidate, candidate);
        CadSnap::consider(best, candidate, 0.5);
        QTEST(int(best.kind), "kind");
        QTEST(uint(best.kindMask), "mask");
    }

    void grid_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("snapped");
        QTest::newRow("fifty") << 1.0 << QPointF(74, 26) << QPointF(50, 50);
        QTest::newRow("halfAwayFromZero") << 1.0 << QPointF(-25, 25) << QPointF(-50, 50);
        QTest::newRow("twoFifty") << 0.1 << QPointF(130, -120) << QPointF(250, 0);
        QTest::newRow("tooFine") << 0.03 << QPointF(130, -120) << QPointF(130, -120);
        QTest::newRow("utm") << 1.0 << QPointF(500024.9, 8650076) << QPointF(500000, 8650100);
    }
    void grid()
    {
        QFETCH(double, scale);
        QFETCH(QPointF, point);
        QTEST(CadSnap::snapToGrid(point, scale), "snapped");
    }

    void midpointGuide()
    {
        SnapSpatialIndex index;
        build(index, {lineOf({{0, 0}, {200, 0}})});
        SnapCandidate c = CadSnap::midpointGuideSnap(index, {140, 10}, 15, 45, nullptr);
        QCOMPARE(int(c.kind), int(Kind::Midpoint));
        QCOMPARE(c.point, QPointF(100, 0));
        QVERIFY(std::abs(c.distance - std::hypot(10.0, 40.0)) < 1e-12);
        QCOMPARE(int(CadSnap::midpointGuideSnap(index, {150, 10}, 15, 45, nullptr).kind), int(Kind::None));
        // Spline pieces carry no midpoint.
        SnapSpatialIndex spline;
        build(spline, {lineOf({{0, 0}, {100, 50}, {200, 0}}, "SPLINE")});
        QCOMPARE(int(CadSnap::midpointGuideSnap(spline, {100, 45}, 15, 45, nullptr).kind), int(Kind::None));
        QCOMPARE(int(CadSnap::midpointSnap(index, {101, 1}, 5, nullptr).kind), int(Kind::Midpoint));
    }

    void perpendicular()
    {
        SnapSpatialIndex index;
        build(index, {lineOf({{0, 0}, {10, 0}})});
        SnapCandidate c = CadSnap::perpendicularSnap(index, {4, 1}, {4, 7}, 2, 1, nullptr);
        QCOMPARE(int(c.kind), int(Kind::Perpendicular));
        QCOMPARE(c.point, QPointF(4, 0));
        // Base on the segment's line: nothing from that segment.
        QCOMPARE(int(CadSnap::perpendicularSnap(index, {4, 1}, {20, 0}, 2, 1, nullptr).kind), int(Kind::None));
        // Just beyond the end: clamped to the end.
        c = CadSnap::perpendicularSnap(index, {10, 0.5}, {10.000000005, 7}, 2, 1, nullptr);
        QCOMPARE(int(c.kind), int(Kind::Perpendicular));
        QCOMPARE(c.point, QPointF(10, 0));
        QCOMPARE(int(CadSnap::perpendicularSnap(index, {10, 0.5}, {10.01, 7}, 2, 1, nullptr).kind), int(Kind::None));
    }

    void perpendicularOnCircle()
    {
        LineData circle = lineOf({{0, 0}}, "CIRCLE");
        circle.radius = 5;
        SnapSpatialIndex index;
        build(index, {circle});
        // Tolerance large enough for both feet: the near one comes first and stays on a tie.
        SnapCandidate c = CadSnap::perpendicularSnap(index, {0, 0}, {20, 0}, 6, 1, nullptr);
        QCOMPARE(c.point, QPointF(5, 0));
        c = CadSnap::perpendicularSnap(index, {-4, 0}, {20, 0}, 6, 1, nullptr);
        QCOMPARE(c.point, QPointF(-5, 0));
    }

    void extensionTracking()
    {
        SnapSpatialIndex index;
        build(index, {lineOf({{0, 0}, {10, 10}})});
        // Level with the base (y = 5) on the segment's line: (5, 5).
        SnapCandidate c = CadSnap::extensionTrackingSnap(index, {5.5, 5}, {20, 5}, 1, 1);
        QCOMPARE(int(c.kind), int(Kind::Extension));
        QVERIFY(near(c.point, {5, 5}));
        // On a vertical side the level point (5, 5) is tracked when ahead of the base towards the
        // cursor, and ignored when behind it.
        SnapSpatialIndex vertical;
        build(vertical, {lineOf({{5, 0}, {5, 10}})});
        QVERIFY(near(CadSnap::extensionTrackingSnap(vertical, {5.3, 5}, {6, 5}, 1, 100).point, {5, 5}));
        QCOMPARE(int(CadSnap::extensionTrackingSnap(vertical, {5.8, 5}, {5.5, 5}, 1, 100).kind), int(Kind::None));
        // Beyond the end of a straight side (within 20 % of its length) the line is tracked.
        c = CadSnap::extensionTrackingSnap(index, {10.8, 10.6}, {10.8, 30}, 1, 1);
        QVERIFY(near(c.point, {10.8, 10.8}));
        // A spline piece is tracked on the piece only.
        SnapSpatialIndex spline;
        build(spline, {lineOf({{0, 0}, {10, 10}}, "SPLINE")});
        QCOMPARE(spline.segments.size(), 1);
        QVERIFY(spline.segments.front().curveSample);
        QCOMPARE(int(CadSnap::extensionTrackingSnap(spline, {10.8, 10.6}, {10.8, 30}, 1, 1).kind), int(Kind::None));
    }

    void intersections_data()
    {
        QTest::addColumn<QList<LineData>>("lines");
        QTest::addColumn<QPointF>("cursor");
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QPointF>("point");
        LineData circle = lineOf({{0, 0}}, "CIRCLE");
        circle.radius = 5;
        LineData touching = lineOf({{10, 0}}, "CIRCLE");
        touching.radius = 5;
        LineData concentric = circle;
        LineData arc = lineOf({{0, 0}}, "ARC");
        arc.radius = 5;
        arc.start_angle = 0;
        arc.end_angle = 90;
        QTest::newRow("crossingLines") << QList<LineData>{lineOf({{-10, 0}, {10, 0}}), lineOf({{3, -10}, {3, 10}})}
                                       << QPointF(0, 0) << 10.0 << true << QPointF(3, 0);
        QTest::newRow("ownJointIgnored") << QList<LineData>{lineOf({{0, 0}, {10, 0}, {10, 10}})} << QPointF(9, 1)
                                         << 3.0 << false << QPointF();
        QTest::newRow("sharedEndOfTwoEntities") << QList<LineData>{lineOf({{0, 0}, {10, 0}}), lineOf({{10, 0}, {10, 10}})}
                                                << QPointF(9, 1) << 3.0 << true << QPointF(10, 0);
        QTest::newRow("selfCrossing") << QList<LineData>{lineOf({{0, 0}, {10, 10}, {10, 0}, {0, 10}})} << QPointF(5, 4)
                                      << 3.0 << true << QPointF(5, 5);
        QTest::newRow("collinearOverlap") << QList<LineData>{lineOf({{0, 0}, {10, 0}}), lineOf({{5, 0}, {15, 0}})}
                                          << QPointF(7, 0) << 3.0 << false << QPointF();
        QTest::newRow("lineThroughCircleNearer") << QList<LineData>{circle, lineOf({{-10, 0}, {10, 0}})}
                                                 << QPointF(4, 1) << 3.0 << true << QPointF(5, 0);
        QTest::newRow("tangentLine") << QList<LineData>{circle, lineOf({{-10, 5}, {10, 5}})} << QPointF(0.5, 5)
                                     << 3.0 << true << QPointF(0, 5);
        QTest::newRow("touchingCircles") << QList<LineData>{circle, touching} << QPointF(5, 1) << 3.0 << true
                                         << QPointF(5, 0);
        QTest::newRow("concentric") << QList<LineData>{circle, concentric} << QPointF(5, 0) << 3.0 << false << QPointF();
        QTest::newRow("arcOutsideSweep") << QList<LineData>{arc, lineOf({{-10, -3}, {10, -3}})} << QPointF(4, -3)
                                         << 3.0 << false << QPointF();
        QTest::newRow("arcInsideSweep") << QList<LineData>{arc, lineOf({{-10, 3}, {10, 3}})} << QPointF(4, 3)
                                        << 3.0 << true << QPointF(4, 3);
        QTest::newRow("exactlyAtRadius") << QList<LineData>{lineOf({{-10, 0}, {10, 0}}), lineOf({{3, -10}, {3, 10}})}
                                         << QPointF(0, 0) << 3.0 << true << QPointF(3, 0);
    }
    void intersections()
    {
        QFETCH(QList<LineData>, lines);
        QFETCH(QPointF, cursor);
        QFETCH(double, radius);
        QFETCH(bool, found);
        QFETCH(QPointF, point);
        SnapSpatialIndex index;
        build(index, lines);
        const SnapCandidate c = CadSnap::intersectionSnap(index, cursor, radius, nullptr);
        QCOMPARE(c.kind == Kind::Intersection, found);
        if (found) {
            QVERIFY2(near(c.point, point, 1e-9), qPrintable(QStringLiteral("%1 %2").arg(c.point.x()).arg(c.point.y())));
            QVERIFY(std::abs(c.distance - std::hypot(c.point.x() - cursor.x(), c.point.y() - cursor.y())) < 1e-12);
        } else {
            QCOMPARE(c.distance, 1e18);
        }
    }

    void intersectionHonoursExclusion()
    {
        SnapSpatialIndex index;
        const QList<LineData> lines{lineOf({{0, 0}, {10, 10}, {10, 0}, {0, 10}})};
        build(index, lines);
        SnapSpatialIndex::Exclusion exclusion;
        exclusion.owner = 0;
        exclusion.point = QPointF(10, 10);
        // The two pieces touching (10, 10) are left out, and with them the crossing.
        QCOMPARE(int(CadSnap::intersectionSnap(index, {5, 4}, 3, &exclusion).kind), int(Kind::None));
    }

    void onlyNearestSegmentsTakePart()
    {
        // 100 vertical segments close to the cursor, and two far ones crossing near it: the far
        // pair is cut away with the 64-segment limit.
        QList<LineData> lines;
        for (int i = 0; i < 100; ++i)
            lines.append(lineOf({{0.001 * i, 1}, {0.001 * i, 2}}));
        lines.append(lineOf({{-5, 3.9}, {5, 3.9}}));
        lines.append(lineOf({{0.5, -5}, {0.5, 10}}));
        SnapSpatialIndex index;
        build(index, lines);
        const SnapCandidate c = CadSnap::intersectionSnap(index, {0.05, 1.5}, 3, nullptr);
        QCOMPARE(int(c.kind), int(Kind::None));
    }

    void extensionSnapThroughTheIndex()
    {
        // Segments ending at (5, 10) and (10, 5): their prolongations cross at (10, 10).
        SnapSpatialIndex index;
        build(index, {lineOf({{0, 10}, {5, 10}}), lineOf({{10, 0}, {10, 5}})});
        ExtensionSnapEngine engine;
        QList<QLineF> guides{QLineF(1, 1, 2, 2)};
        // No anchor acquired yet: nothing, and the guides are emptied.
        SnapCandidate c = CadSnap::extensionSnap(index, engine, {30, 30}, 1, 2, 1, &guides, nullptr, nullptr);
        QCOMPARE(int(c.kind), int(Kind::None));
        QVERIFY(guides.isEmpty());

        // Hover both ends, then move near the crossing.
        CadSnap::extensionSnap(index, engine, {5.2, 10}, 1, 2, 1, nullptr, nullptr, nullptr);
        CadSnap::extensionSnap(index, engine, {10, 5.2}, 1, 2, 1, nullptr, nullptr, nullptr);
        QCOMPARE(engine.anchors.size(), 2);
        c = CadSnap::extensionSnap(index, engine, {10.5, 10.4}, 1, 2, 1, &guides, nullptr, nullptr);
        QCOMPARE(int(c.kind), int(Kind::Extension));
        QVERIFY(near(c.point, {10, 10}));
        QCOMPARE(c.kindMask, 0xA0u);
        QCOMPARE(guides.size(), 2);

        // Along one prolongation only: a plain extension point, mask 0, one guide.
        c = CadSnap::extensionSnap(index, engine, {20, 10.5}, 1, 2, 1, &guides, nullptr, nullptr);
        QVERIFY(near(c.point, {20, 10}));
        QCOMPARE(c.kindMask, 0u);
        QCOMPARE(guides.size(), 1);

        // The dragged point never becomes an anchor.
        ExtensionSnapEngine dragged;
        const QPointF end(5, 10);
        CadSnap::extensionSnap(index, dragged, {5.2, 10}, 1, 2, 1, nullptr, nullptr, &end);
        QVERIFY(dragged.anchors.isEmpty());
    }

    void topologySnapTakesPointFindingsOnly()
    {
        const QList<CadSnap::TopologyMarker> markers{{QStringLiteral("OVERLAP"), {0, 0}},
                                                     {QStringLiteral("GAP"), {3, 0}},
                                                     {QStringLiteral("T-GAP"), {-2, 0}},
                                                     {QStringLiteral("DUP"), {0.5, 0}}};
        const SnapCandidate c = CadSnap::topologySnap(markers, {0, 0}, 5);
        QCOMPARE(int(c.kind), int(Kind::Topology));
        QCOMPARE(c.point, QPointF(-2, 0));
        QCOMPARE(c.distance, 2.0);
        QCOMPARE(int(CadSnap::topologySnap(markers, {0, 0}, 1.5).kind), int(Kind::None));
        QCOMPARE(CadSnap::topologySnap({}, {0, 0}, 1.5).distance, 1e18);
    }

    void protocolNames()
    {
        QCOMPARE(SnapCandidate::protocolName(9), QStringLiteral("point_cloud"));
        QCOMPARE(SnapCandidate::protocolName(0), QStringLiteral("none"));
        QCOMPARE(SnapCandidate::protocolName(42), QStringLiteral("none"));
    }
};

QTEST_GUILESS_MAIN(TestCadSnap)
#include "tst_cadsnap.moc"
