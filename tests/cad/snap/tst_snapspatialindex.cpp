#include "cad/snap/snapspatialindex.h"

#include "common/cadgeometryfixtures.h"

#include "core/vertex.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/entities/surveypoint.h"
#include "model/lot/lot.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

using namespace Corva;
using Index = SnapSpatialIndex;

using CadFixtures::vertex;

namespace {

LineData lineOf(const QList<Vertex>& vertices, const QString& geometryType = {},
                const QString& entityType = {})
{
    LineData line;
    line.vertices = vertices;
    line.geometry_type = geometryType;
    line.entity_type = entityType;
    return line;
}

LineData arcRecord(double startDeg, double endDeg)
{
    LineData line = lineOf({vertex(10, 10)}, {}, QStringLiteral(" arc "));
    line.radius = 5;
    line.start_angle = startDeg;
    line.end_angle = endDeg;
    return line;
}

Lot lotOf(const QList<Vertex>& ring)
{
    Lot lot;
    lot.vertices = ring;
    return lot;
}

PolylineData polylineOf(const QList<QPointF>& points, const QList<double>& bulges = {})
{
    PolylineData polyline;
    for (const QPointF& p : points)
        polyline.points.append(Vec3{p.x(), p.y(), 0.0});
    polyline.bulges = bulges;
    return polyline;
}

SurveyPoint surveyAt(double e, double n)
{
    SurveyPoint point;
    point.pos = Vec3{e, n, 0.0};
    return point;
}

struct Counts
{
    qsizetype vertices, segments, circles, arcs;
};

Counts countsOf(const Index& index)
{
    return {index.vertices.size(), index.segments.size(), index.circles.size(), index.arcs.size()};
}

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-9)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= tolerance;
}

} // namespace

class TestSnapSpatialIndex : public QObject
{
    Q_OBJECT

private slots:
    void lineEntries_data()
    {
        QTest::addColumn<LineData>("line");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("circles");
        QTest::addColumn<int>("arcs");
        const QList<Vertex> triangle{vertex(0, 0), vertex(4, 0), vertex(0, 3)};
        QTest::newRow("arcAcrossEast") << arcRecord(350, 10) << 3 << 0 << 0 << 1;
        QTest::newRow("arcFullTurnIsNoArc") << arcRecord(30, 30) << 1 << 0 << 0 << 0;
        // The end is brought past the start by a counted number of turns: a start angle of
        // 1e300 degrees must neither spin nor make an arc out of rounding noise.
        QTest::newRow("arcHugeStartAngle") << arcRecord(1e300, 0) << 1 << 0 << 0 << 0;
        QTest::newRow("arcManyTurnsBehind") << arcRecord(3600 + 30, 60) << 3 << 0 << 0 << 1;
        LineData circle = lineOf({vertex(1, 1)}, {}, QStringLiteral("CIRCLE"));
        circle.radius = 2;
        QTest::newRow("circle") << circle << 1 << 0 << 1 << 0;
        circle.radius = 0;
        QTest::newRow("circleRadiusZero") << circle << 1 << 0 << 0 << 0;
        QTest::newRow("polygonCloses") << lineOf(triangle, QStringLiteral("polygon")) << 3 << 3 << 0 << 0;
        QTest::newRow("polygonCaseSensitive") << lineOf(triangle, QStringLiteral("Polygon")) << 3 << 2 << 0 << 0;
        QTest::newRow("openPolyline") << lineOf(triangle) << 3 << 2 << 0 << 0;
        QTest::newRow("bulgedSide") << lineOf({vertex(0, 0, 1.0), vertex(2, 0)}) << 2 << 0 << 0 << 1;
        QTest::newRow("tinyBulgeIsStraight") << lineOf({vertex(0, 0, 1e-11), vertex(2, 0)}) << 2 << 1 << 0 << 0;
        QTest::newRow("spline") << lineOf(triangle, {}, QStringLiteral("SPLINE")) << 3 << 32 << 0 << 0;
        LineData ellipse = lineOf({vertex(0, 0)}, {}, QStringLiteral("ELLIPSE"));
        ellipse.major_axis_x = 4;
        ellipse.minor_ratio = 0.5;
        QTest::newRow("ellipse") << ellipse << 1 << 128 << 0 << 0;
        ellipse.major_axis_x = 0;
        QTest::newRow("ellipseWithoutAxis") << ellipse << 1 << 0 << 0 << 0;
    }
    void lineEntries()
    {
        QFETCH(LineData, line);
        Index index;
        const QList<LineData> lines{line};
        index.rebuild({}, &lines, nullptr, nullptr, nullptr, {}, {}, nullptr);
        QTEST(int(index.vertices.size()), "vertices");
        QTEST(int(index.segments.size()), "segments");
        QTEST(int(index.circles.size()), "circles");
        QTEST(int(index.arcs.size()), "arcs");
        QVERIFY(index.built);
        QCOMPARE(index.lineSlots.size(), 1);
        QCOMPARE(index.lineSlots.front().owner, 0);
        QCOMPARE(index.ownerLookup.value(Index::ownerKey(Index::OwnerKind::BaseGeometry, 0), -1), 0);
        for (const Index::SegmentEntry& s : std::as_const(index.segments))
            QCOMPARE(s.hasMidpoint, !s.curveSample);
    }

    void arcAcrossEastIsTwentyDegrees()
    {
        Index index;
        const QList<LineData> lines{arcRecord(350, 10)};
        index.rebuild({}, &lines, nullptr, nullptr, nullptr, {}, {}, nullptr);
        QVERIFY(std::abs(index.arcs.front().sweep - 20 * M_PI / 180) < 1e-12);
        // The arc's midpoint is due east of the centre.
        const Index::SnapResult mid = index.queryNearestMidpoint({15, 10}, 0.5, nullptr);
        QCOMPARE(mid.kind, 2);
        QVERIFY(near(mid.point, {15, 10}));
    }

    void bulgeOneIsHalfCircleToTheRight()
    {
        for (const double bulge : {1.0, -1.0}) {
            Index index;
            const QList<LineData> lines{lineOf({vertex(0, 0, bulge), vertex(2, 0)})};
            index.rebuild({}, &lines, nullptr, nullptr, nullptr, {}, {}, nullptr);
            QCOMPARE(index.arcs.size(), 1);
            QVERIFY(near(index.arcs.front().center, {1, 0}));
            QVERIFY(std::abs(index.arcs.front().radius - 1) < 1e-12);
            // Counter-clockwise from (0,0) to (2,0) passes below the chord: right of from → to.
            const double side = bulge > 0 ? -1.0 : 1.0;
            const Index::SnapResult on = index.queryNearestSegment({1, side * 1.2}, 0.5, nullptr);
            QCOMPARE(on.kind, 3);
            QVERIFY(near(on.point, {1, side}));
            QCOMPARE(index.queryNearestSegment({1, -side * 1.2}, 0.5, nullptr).kind, 0);
        }
    }

    void entityCounts()
    {
        Index index;
        const QList<Lot> lots{lotOf({vertex(0, 0), vertex(4, 0), vertex(0, 3)})};
        const QList<PolylineData> polylines{polylineOf({{10, 0}, {14, 0}, {14, 3}})};
        index.rebuild({}, nullptr, nullptr, &polylines, &lots, {}, {}, nullptr);
        QCOMPARE(index.segments.size(), 5); // two of the polyline, three of the lot
        QCOMPARE(index.polylineSlots.front().owner, 0);
        QCOMPARE(index.lotSlots.front().owner, 1);
        QCOMPARE(index.lotSlots.front().segmentEnd - index.lotSlots.front().segmentBegin, 3);
    }

    void surveyPoints()
    {
        Index index;
        QList<SurveyPoint> points{surveyAt(100, 200), surveyAt(100.00004, 200.00004),
                                  surveyAt(std::nan(""), 5), surveyAt(300, 300)};
        points[3].is_visible = false;
        index.rebuild({}, nullptr, &points, nullptr, nullptr, {}, {}, nullptr);
        QCOMPARE(index.vertices.size(), 1);
        QVERIFY(index.vertices.front().isSurveyPoint);
        QCOMPARE(index.queryNearestSurveyPoint({100.1, 200}, 1, nullptr).kind, 1);
        const QPointF ignore(100, 200);
        QCOMPARE(index.queryNearestSurveyPoint({100.1, 200}, 1, &ignore).kind, 0);
        Index::VisibilityFilter filter;
        filter.surveyPointFilter = [](const SurveyPoint&) { return false; };
        index.rebuild({}, nullptr, &points, nullptr, nullptr, {}, {}, &filter);
        QCOMPARE(index.vertices.size(), 0);
    }

    void traces()
    {
        Index index;
        index.rebuild({}, nullptr, nullptr, nullptr, nullptr, {{0, 0}}, {}, nullptr);
        QCOMPARE(countsOf(index).vertices + countsOf(index).segments, 0);
        index.rebuild({}, nullptr, nullptr, nullptr, nullptr, {{0, 0}, {1, 0}, {1, 0}, {1, 1}}, {}, nullptr);
        QCOMPARE(index.vertices.size(), 3);
        QCOMPARE(index.segments.size(), 2);
        QCOMPARE(index.dynamicVertexIds.size(), 3);
        QCOMPARE(index.dynamicSegmentIds.size(), 2);
        // The point just placed is not a snap vertex.
        QCOMPARE(index.queryNearestVertex({1, 1}, 0.1, nullptr).kind, 0);
    }

    void radiusIsStrict()
    {
        Index index;
        index.rebuild({{3, 4}}, nullptr, nullptr, nullptr, nullptr, {}, {}, nullptr);
        QCOMPARE(index.queryNearestVertex({0, 0}, 5.0, nullptr).kind, 0);
        QCOMPARE(index.queryNearestVertex({0, 0}, 5.0 + 1e-9, nullptr).kind, 1);
        QCOMPARE(index.queryNearestVertex({3, 4}, 0.0, nullptr).kind, 0);
    }

    void circleCentre()
    {
        LineData circle = lineOf({vertex(0, 0)}, {}, QStringLiteral("circle"));
        circle.radius = 5;
        Index index;
        const QList<LineData> lines{circle};
        index.rebuild({}, &lines, nullptr, nullptr, nullptr, {}, {}, nullptr);
        const Index::SnapResult onCircle = index.queryNearestCircleCenter({3, 4}, 1, nullptr);
        QCOMPARE(onCircle.kind, 1);
        QCOMPARE(onCircle.point, QPointF(0, 0));
        QCOMPARE(onCircle.distance, 0.0);
        QCOMPARE(index.queryNearestCircleCenter({0, 0}, 10, nullptr).kind, 0);
        const Index::SnapResult nearest = index.queryNearestSegment({6, 0}, 2, nullptr);
        QCOMPARE(nearest.kind, 3);
        QVERIFY(near(nearest.point, {5, 0}));
    }

    void exclusionSkipsSidesAtDraggedVertex()
    {
        Index index;
        const QList<Lot> lots{lotOf({vertex(0, 0), vertex(10, 0), vertex(10, 10), vertex(0, 10)})};
        const QList<PolylineData> polylines{polylineOf({{0, -1}, {10, -1}})};
        index.rebuild({}, nullptr, nullptr, &polylines, &lots, {}, {}, nullptr);
        Index::Exclusion exclusion;
        exclusion.owner = index.ownerLookup.value(Index::ownerKey(Index::OwnerKind::Lot, 0));
        exclusion.point = QPointF(0, 0);
        // The two sides meeting at (0,0) are skipped; the polyline below is found instead.
        const Index::SnapResult below = index.queryNearestSegment({5, 0.2}, 2, &exclusion);
        QCOMPARE(below.kind, 3);
        QVERIFY(near(below.point, {5, -1}));
        // The lot's other sides are still found.
        const Index::SnapResult right = index.queryNearestSegment({10.2, 5}, 1, &exclusion);
        QVERIFY(near(right.point, {10, 5}));
        QCOMPARE(index.queryNearestMidpoint({0.2, 5}, 1, &exclusion).kind, 0);
        QCOMPARE(index.queryNearestMidpoint({0.2, 5}, 1, nullptr).kind, 2);
    }

    void maintenanceKeepsOwnersAndLookup()
    {
        Index index;
        QList<Lot> lots;
        for (int i = 0; i < 5; ++i)
            lots.append(lotOf({vertex(20 * i, 0), vertex(20 * i + 5, 0), vertex(20 * i, 5)}));
        index.rebuild({}, nullptr, nullptr, nullptr, &lots, {}, {}, nullptr);
        const int owner = index.lotSlots.at(1).owner;
        index.updateLot(1, lotOf({vertex(20, 0), vertex(30, 0), vertex(20, 9), vertex(19, 4)}), true);
        QCOMPARE(index.lotSlots.at(1).owner, owner);
        QCOMPARE(index.staleEntryCount, 6);
        QCOMPARE(index.queryNearestVertex({25, 0}, 0.1, nullptr).kind, 0);
        QCOMPARE(index.queryNearestVertex({30, 0}, 0.1, nullptr).kind, 1);

        index.updateLot(2, lots.at(2), false);
        QCOMPARE(index.lotSlots.at(2).owner, -1);
        QVERIFY(!index.ownerLookup.contains(Index::ownerKey(Index::OwnerKind::Lot, 2)));
        index.updateLot(2, lots.at(2), true);
        QCOMPARE(index.lotSlots.at(2).owner, index.nextOwnerId - 1);

        index.removeSlots(Index::OwnerKind::Lot, 3, 2);
        QCOMPARE(index.ownerLookup.size(), 3);
        QCOMPARE(index.ownerLookup.value(Index::ownerKey(Index::OwnerKind::Lot, 1)), owner);
        index.removeSlots(Index::OwnerKind::Lot, 0, 1);
        QCOMPARE(index.ownerLookup.value(Index::ownerKey(Index::OwnerKind::Lot, 0)), owner);
        index.insertSlots(Index::OwnerKind::Lot, 0, 2);
        QCOMPARE(index.ownerLookup.value(Index::ownerKey(Index::OwnerKind::Lot, 2)), owner);
        QCOMPARE(index.lotSlots.size(), 4);
    }

    void dynamicEntriesAreReplaced()
    {
        Index index;
        index.rebuild({{50, 50}}, nullptr, nullptr, nullptr, nullptr, {{0, 0}, {10, 0}, {10, 10}}, {}, nullptr);
        index.setDynamicEntries({}, {{0, 20}, {10, 20}}, {}, {{7, 7}});
        QCOMPARE(index.staleEntryCount, 5); // 1 temporary + 2 trace vertices + 2 segments
        QCOMPARE(index.queryNearestVertex({50, 50}, 1, nullptr).kind, 0);
        QCOMPARE(index.queryNearestSegment({5, 0.1}, 1, nullptr).kind, 0);
        QCOMPARE(index.queryNearestSegment({5, 20.1}, 1, nullptr).kind, 3);
        QCOMPARE(index.queryNearestVertex({7, 7}, 1, nullptr).kind, 1);
    }

    // After random edits patched in one by one, every query answers as a fresh rebuild does.
    void incrementalMatchesRebuild_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("a") << 11u;
        QTest::newRow("b") << 20261218u;
        QTest::newRow("c") << 777u;
    }
    void incrementalMatchesRebuild()
    {
        QFETCH(unsigned, seed);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> coord(0.0, 200.0);
        std::uniform_real_distribution<double> small(-8.0, 8.0);
        std::uniform_real_distribution<double> bulge(-1.5, 1.5);
        const auto pick = [&](int n) { return int(rng() % unsigned(n)); };

        const auto randomLine = [&]() {
            const double x = coord(rng);
            const double y = coord(rng);
            LineData line;
            switch (pick(6)) {
            case 0:
                line = arcRecord(small(rng) * 40, small(rng) * 40);
                line.vertices = {vertex(x, y)};
                break;
            case 1:
                line = lineOf({vertex(x, y)}, QStringLiteral("circle"));
                line.radius = std::abs(small(rng)) + 0.5;
                break;
            case 2:
                line = lineOf({vertex(x, y), vertex(x + small(rng), y + small(rng)),
                               vertex(x + small(rng), y + small(rng))}, {}, QStringLiteral("SPLINE"));
                break;
            case 3:
                line = lineOf({vertex(x, y)}, {}, QStringLiteral("ELLIPSE"));
                line.major_axis_x = small(rng);
                line.major_axis_y = small(rng);
                line.minor_ratio = 0.4;
                break;
            default:
                line = lineOf({vertex(x, y, pick(2) ? bulge(rng) : 0.0), vertex(x + small(rng), y + small(rng)),
                               vertex(x + small(rng), y + small(rng), bulge(rng))},
                              pick(2) ? QStringLiteral("polygon") : QString());
                break;
            }
            return line;
        };
        const auto randomPolyline = [&]() {
            const double x = coord(rng);
            const double y = coord(rng);
            QList<QPointF> points{{x, y}, {x + small(rng), y + small(rng)}, {x + small(rng), y + small(rng)}};
            QList<double> bulges;
            if (pick(2))
                bulges = {bulge(rng), bulge(rng), 0.0};
            return polylineOf(points, bulges);
        };
        const auto randomLot = [&]() {
            const double x = coord(rng);
            const double y = coord(rng);
            return lotOf({vertex(x, y, pick(3) ? 0.0 : bulge(rng)), vertex(x + 6, y + small(rng)),
                          vertex(x + small(rng), y + 6)});
        };
        const auto randomTrace = [&]() {
            QList<QPointF> trace;
            for (int i = pick(4); i > 0; --i)
                trace.append({coord(rng), coord(rng)});
            return trace;
        };

        QList<LineData> lines;
        QList<PolylineData> polylines;
        QList<Lot> lots;
        for (int i = 0; i < 30; ++i) {
            lines.append(randomLine());
            polylines.append(randomPolyline());
            lots.append(randomLot());
        }
        QList<QPointF> temporary{{coord(rng), coord(rng)}};
        QList<QPointF> traceA = randomTrace();
        QList<QPointF> traceB;
        QList<QPointF> extra;

        Index live;
        live.rebuild(temporary, &lines, nullptr, &polylines, &lots, traceA, traceB, nullptr);

        for (int step = 0; step < 250; ++step) {
            const int kindPick = pick(3);
            const Index::OwnerKind kind = kindPick == 0 ? Index::OwnerKind::BaseGeometry
                                        : kindPick == 1 ? Index::OwnerKind::Polyline
                                                        : Index::OwnerKind::Lot;
            const int size = kind == Index::OwnerKind::BaseGeometry ? int(lines.size())
                           : kind == Index::OwnerKind::Polyline   ? int(polylines.size())
                                                                  : int(lots.size());
            const auto update = [&](int i) {
                if (kind == Index::OwnerKind::BaseGeometry)
                    live.updateLine(i, lines.at(i), lines.at(i).is_visible);
                else if (kind == Index::OwnerKind::Polyline)
                    live.updatePolyline(i, polylines.at(i), polylines.at(i).is_visible);
                else
                    live.updateLot(i, lots.at(i), lots.at(i).is_visible);
            };
            switch (pick(6)) {
            case 0: { // change geometry
                if (size == 0)
                    break;
                const int i = pick(size);
                if (kind == Index::OwnerKind::BaseGeometry)
                    lines[i] = randomLine();
                else if (kind == Index::OwnerKind::Polyline)
                    polylines[i] = randomPolyline();
                else
                    lots[i] = randomLot();
                update(i);
                break;
            }
            case 1: { // hide or show
                if (size == 0)
                    break;
                const int i = pick(size);
                if (kind == Index::OwnerKind::BaseGeometry)
                    lines[i].is_visible = !lines[i].is_visible;
                else if (kind == Index::OwnerKind::Polyline)
                    polylines[i].is_visible = !polylines[i].is_visible;
                else
                    lots[i].is_visible = !lots[i].is_visible;
                update(i);
                break;
            }
            case 2: { // insert anywhere
                const int first = pick(size + 1);
                const int count = 1 + pick(2);
                live.insertSlots(kind, first, count);
                for (int c = 0; c < count; ++c) {
                    if (kind == Index::OwnerKind::BaseGeometry)
                        lines.insert(first + c, randomLine());
                    else if (kind == Index::OwnerKind::Polyline)
                        polylines.insert(first + c, randomPolyline());
                    else
                        lots.insert(first + c, randomLot());
                    update(first + c);
                }
                break;
            }
            case 3: { // remove anywhere
                if (size == 0)
                    break;
                const int first = pick(size);
                const int count = std::min(size - first, 1 + pick(2));
                live.removeSlots(kind, first, count);
                if (kind == Index::OwnerKind::BaseGeometry)
                    lines.remove(first, count);
                else if (kind == Index::OwnerKind::Polyline)
                    polylines.remove(first, count);
                else
                    lots.remove(first, count);
                break;
            }
            default: { // the running command moves on
                temporary = pick(2) ? QList<QPointF>{{coord(rng), coord(rng)}} : QList<QPointF>{};
                traceA = randomTrace();
                traceB = randomTrace();
                extra = pick(2) ? QList<QPointF>{{coord(rng), coord(rng)}} : QList<QPointF>{};
                live.setDynamicEntries(temporary, traceA, traceB, extra);
                break;
            }
            }

            Index fresh;
            fresh.rebuild(temporary, &lines, nullptr, &polylines, &lots, traceA, traceB, nullptr);
            for (const QPointF& p : extra)
                fresh.addDynamicVertex(p.x(), p.y());

            QCOMPARE(live.lineSlots.size(), fresh.lineSlots.size());
            QCOMPARE(live.polylineSlots.size(), fresh.polylineSlots.size());
            QCOMPARE(live.lotSlots.size(), fresh.lotSlots.size());
            QList<quint64> liveKeys = live.ownerLookup.keys();
            QList<quint64> freshKeys = fresh.ownerLookup.keys();
            std::sort(liveKeys.begin(), liveKeys.end());
            std::sort(freshKeys.begin(), freshKeys.end());
            QCOMPARE(liveKeys, freshKeys);
            QCOMPARE(live.vertexTree.size() + live.segmentTree.size() + live.circleTree.size()
                         + live.arcTree.size() + live.staleEntryCount,
                     int(live.vertices.size() + live.segments.size() + live.circles.size() + live.arcs.size()));
            if (step % 5 != 0)
                continue;
            QVERIFY(live.vertexTree.isValid() && live.segmentTree.isValid() && live.arcTree.isValid());
            for (int q = 0; q < 40; ++q) {
                const QPointF p(coord(rng), coord(rng));
                const double radius = 0.5 + std::abs(small(rng));
                const auto same = [&](const Index::SnapResult& a, const Index::SnapResult& b) {
                    return a.kind == b.kind && a.distance == b.distance && near(a.point, b.point, 1e-9);
                };
                QVERIFY(same(live.queryNearestVertex(p, radius, nullptr), fresh.queryNearestVertex(p, radius, nullptr)));
                QVERIFY(same(live.queryNearestMidpoint(p, radius, nullptr), fresh.queryNearestMidpoint(p, radius, nullptr)));
                QVERIFY(same(live.queryNearestCircleCenter(p, radius, nullptr),
                             fresh.queryNearestCircleCenter(p, radius, nullptr)));
                QVERIFY(same(live.queryNearestSegment(p, radius, nullptr), fresh.queryNearestSegment(p, radius, nullptr)));
                using Seg = std::tuple<double, double, double, double, bool>;
                std::vector<Seg> a;
                std::vector<Seg> b;
                live.forEachNearbySegment(p, radius, [&](const Index::SegmentEntry& s) {
                    a.emplace_back(s.start.x(), s.start.y(), s.end.x(), s.end.y(), s.hasMidpoint);
                });
                fresh.forEachNearbySegment(p, radius, [&](const Index::SegmentEntry& s) {
                    b.emplace_back(s.start.x(), s.start.y(), s.end.x(), s.end.y(), s.hasMidpoint);
                });
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                QVERIFY(a == b);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestSnapSpatialIndex)
#include "tst_snapspatialindex.moc"
