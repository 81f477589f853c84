#include "cad/construct/relativeortho.h"

#include <QTest>

#include <cmath>

using namespace Corva::RelativeOrtho;

namespace {

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-9)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= tolerance;
}

} // namespace

class TestRelativeOrtho : public QObject
{
    Q_OBJECT

private slots:
    void traceMembership()
    {
        const QList<QPointF> trace{{0, 0}, {10, 0}, {10, 10}};
        QVERIFY(onTrace(trace, {5, 0.0000005}));
        QVERIFY(onTrace(trace, {10, 10}));
        QVERIFY(!onTrace(trace, {5, 0.01}));
        QVERIFY(!onTrace({}, {0, 0}));
    }

    void constraint_data()
    {
        QTest::addColumn<QList<QPointF>>("trace");
        QTest::addColumn<QPointF>("cursor");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("distance");
        const QList<QPointF> east{{0, 0}, {10, 0}};
        QTest::newRow("onePoint") << QList<QPointF>{{1, 1}} << QPointF(5, 5) << false << 0 << QPointF() << 0.0;
        QTest::newRow("allCoincide") << QList<QPointF>{{1, 1}, {1, 1.0000001}} << QPointF(5, 5) << false << 0
                                     << QPointF() << 0.0;
        QTest::newRow("straightOn") << east << QPointF(15, 1) << true << 1 << QPointF(15, 0) << 5.0;
        QTest::newRow("diagonalTurns") << east << QPointF(13, 3) << true << 2 << QPointF(10, 3) << 3.0;
        QTest::newRow("rightTurn") << east << QPointF(11, -4) << true << 3 << QPointF(10, -4) << 4.0;
        QTest::newRow("behindAnchor") << east << QPointF(4, 0) << true << 2 << QPointF(10, 0) << 0.0;
        // The reference skips points coinciding with the anchor.
        QTest::newRow("repeatedLast") << QList<QPointF>{{0, 0}, {0, 10}, {0, 10}} << QPointF(0.5, 20) << true << 1
                                      << QPointF(0, 20) << 10.0;
    }
    void constraint()
    {
        QFETCH(QList<QPointF>, trace);
        QFETCH(QPointF, cursor);
        QFETCH(int, mode);
        QFETCH(QPointF, point);
        const Result r = constrain(trace, cursor, 0.0, false, true);
        QTEST(r.valid, "valid");
        QCOMPARE(r.mode, mode);
        QVERIFY(near(r.point, point));
        QTEST(r.distance, "distance");
        if (!r.valid)
            QCOMPARE(r.anchor, QPointF());
    }

    void squareCloseOnConstrainedLine()
    {
        // Rectangle 0,0 → 10,0 → 10,6: going west along the third leg, the foot of the first
        // point is (0,6).
        const QList<QPointF> trace{{0, 0}, {10, 0}, {10, 6}};
        const Result r = constrain(trace, {0.3, 6.2}, 0.5, true, true);
        QVERIFY(r.valid);
        QVERIFY(r.squareClosed);
        QVERIFY(!r.closesOnFirst);
        QVERIFY(near(r.point, {0, 6}));
        QCOMPARE(r.distance, 10.0);
        // Out of tolerance: no pull.
        QVERIFY(!constrain(trace, {2, 6}, 0.5, true, true).squareClosed);
        // Not allowed: no pull.
        QVERIFY(!constrain(trace, {0.3, 6.2}, 0.5, false, true).squareClosed);
        // The first point itself on the constrained line.
        const QList<QPointF> onLine{{0, 6}, {0, 0}, {10, 0}, {10, 6}};
        const Result first = constrain(onLine, {0.2, 6.1}, 0.5, true, true);
        QVERIFY(first.squareClosed);
        QVERIFY(first.closesOnFirst);
        QCOMPARE(first.point, QPointF(0, 6));
    }

    void squareCloseProposal_data()
    {
        QTest::addColumn<QList<QPointF>>("trace");
        QTest::addColumn<bool>("lastMayMove");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("alreadySquare") << QList<QPointF>{{0, 0}, {10, 0}, {10, 6}, {0, 6}} << true << true
                                       << int(SquareClose::CloseDirect) << QPointF(0, 6);
        QTest::newRow("addCorner") << QList<QPointF>{{0, 0}, {10, 0}, {10, 6}} << false << true
                                   << int(SquareClose::AddCorner) << QPointF(0, 6);
        QTest::newRow("moveLast") << QList<QPointF>{{0, 0}, {10, 0}, {10, 6}, {-3, 6}} << true << true
                                  << int(SquareClose::MoveLast) << QPointF(0, 6);
        QTest::newRow("tooShort") << QList<QPointF>{{0, 0}, {10, 0}} << true << false << 0 << QPointF();
    }
    void squareCloseProposal()
    {
        QFETCH(QList<QPointF>, trace);
        QFETCH(bool, lastMayMove);
        QFETCH(QPointF, point);
        const SquareClose s = squareClose(trace, lastMayMove, true);
        QTEST(s.valid, "valid");
        QTEST(int(s.kind), "kind");
        QVERIFY(near(s.point, point));
    }

    void stretchUShape()
    {
        // U: (0,10) → (0,0) → (10,0) → (10,10); move the bottom up by 3: ends slide up the legs.
        QList<QPointF> points{{0, 10}, {0, 0}, {10, 0}, {10, 10}};
        SegmentStretch s;
        QVERIFY(stretchSegmentInPoints(&points, false, 1, {5, 0}, {5, 3}, nullptr, &s));
        QVERIFY(s.startSlides && s.endSlides && !s.clamped);
        QVERIFY(near(points.at(1), {0, 3}));
        QVERIFY(near(points.at(2), {10, 3}));
        // Dragged past the top, the legs stop 1e-4 of the bottom's length short of vanishing.
        QList<QPointF> again{{0, 10}, {0, 0}, {10, 0}, {10, 10}};
        QVERIFY(stretchSegmentInPoints(&again, false, 1, {5, 0}, {5, 50}, nullptr, &s));
        QVERIFY(s.clamped);
        QVERIFY(std::abs(again.at(1).y() - (10 - 1e-3)) < 1e-9);
    }

    void nearlyParallelNeighbourDoesNotSlide()
    {
        const QPointF previous(-10, -0.4); // |cos| to the normal about 0.04
        const SegmentStretch s = stretchSegment({0, 0}, {10, 0}, &previous, nullptr, {0, 0}, {0, 2}, false, false);
        QVERIFY(s.valid);
        QVERIFY(!s.startSlides);
        QVERIFY(near(s.start, {0, 2}));
        QVERIFY(near(s.end, {10, 2}));
    }

    void arcNeighbourIsFixed()
    {
        QList<QPointF> points{{0, 10}, {0, 0}, {10, 0}, {10, 10}};
        const QList<double> bulges{0.5, 0.0, 0.0, 0.0};
        SegmentStretch s;
        QVERIFY(stretchSegmentInPoints(&points, false, 1, {5, 0}, {5, 3}, &bulges, &s));
        QVERIFY(!s.startSlides);
        QVERIFY(s.endSlides);
    }

    void invalidInput()
    {
        QList<QPointF> points{{0, 0}, {10, 0}};
        QVERIFY(!stretchSegmentInPoints(nullptr, false, 0, {}, {}, nullptr, nullptr));
        QVERIFY(!stretchSegmentInPoints(&points, false, 1, {}, {}, nullptr, nullptr));
        QVERIFY(stretchSegmentInPoints(&points, true, 1, {0, 0}, {0, 1}, nullptr, nullptr));
        QVERIFY(!stretchSegment({0, 0}, {0, 0}, nullptr, nullptr, {}, {}, false, false).valid);
        QVERIFY(!stretchSegment({0, 0}, {1, 0}, nullptr, nullptr, {0, 0}, {0, std::nan("")}, false, false).valid);
    }

    void raySnap()
    {
        using Corva::SnapCandidate;
        // Ray from (10, 0) going east (straight on after (0,0) → (10,0)), constrained point (15, 0).
        RaySnapQuery<SnapCandidate> query;
        query.ray = constrain({{0, 0}, {10, 0}}, {15, 0.5}, 0, false, true);
        query.range = 2;
        QCOMPARE(query.ray.mode, 1);
        SnapCandidate vertexAtAnchor;
        vertexAtAnchor.kind = SnapCandidate::Vertex;
        vertexAtAnchor.point = QPointF(10, 0);
        query.consider(vertexAtAnchor); // at the anchor: never taken
        QCOMPARE(int(query.best.kind), int(SnapCandidate::None));
        SnapCandidate grid;
        grid.kind = SnapCandidate::Grid;
        grid.point = QPointF(15, 0);
        query.consider(grid);
        QCOMPARE(int(query.best.kind), int(SnapCandidate::None));
        SnapCandidate offRay = vertexAtAnchor;
        offRay.point = QPointF(15, 0.1);
        query.consider(offRay);
        QCOMPARE(int(query.best.kind), int(SnapCandidate::None));
        // A segment crossed exactly at its end point counts.
        query.segment({16, 0}, {16, 5}, SnapCandidate::Segment);
        QCOMPARE(int(query.best.kind), int(SnapCandidate::Segment));
        QCOMPARE(query.best.point, QPointF(16, 0));
        QCOMPARE(query.best.distance, 1.0);
        // Parallel segments give nothing; a vertex on the ray outranks the segment crossing.
        query.segment({0, 0}, {30, 0}, SnapCandidate::Intersection);
        QCOMPARE(int(query.best.kind), int(SnapCandidate::Segment));
        SnapCandidate onRay = vertexAtAnchor;
        onRay.point = QPointF(16.5, 0);
        query.consider(onRay);
        QCOMPARE(int(query.best.kind), int(SnapCandidate::Vertex));
        QCOMPARE(query.best.distance, 1.5);
        // Beyond the range nothing is offered.
        RaySnapQuery<SnapCandidate> far = query;
        far.best = SnapCandidate{};
        onRay.point = QPointF(30, 0);
        far.consider(onRay);
        QCOMPARE(int(far.best.kind), int(SnapCandidate::None));
    }

    void raySnapCircle()
    {
        using Corva::SnapCandidate;
        RaySnapQuery<SnapCandidate> query;
        query.ray = constrain({{0, 0}, {10, 0}}, {15, 0}, 0, false, true);
        query.range = 10;
        // Circle centred ahead on the ray: crossings at 12 and 18, the nearer (to P = 15)
        // first; both are 3 away, so the first stays.
        query.circle({15, 0}, 3, SnapCandidate::Segment);
        QCOMPARE(query.best.point, QPointF(12, 0));
        // An acceptance test can refuse a crossing.
        RaySnapQuery<SnapCandidate> arc;
        arc.ray = query.ray;
        arc.range = 10;
        arc.circle({15, 0}, 3, SnapCandidate::Segment, [](const QPointF& x) { return x.x() > 15; });
        QCOMPARE(arc.best.point, QPointF(18, 0));
        // A circle the ray misses gives nothing.
        RaySnapQuery<SnapCandidate> miss;
        miss.ray = query.ray;
        miss.range = 10;
        miss.circle({15, 5}, 3, SnapCandidate::Segment);
        QCOMPARE(int(miss.best.kind), int(SnapCandidate::None));
    }

    void closedListWritesRepeatedFirstPoint()
    {
        QList<QPointF> points{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
        QVERIFY(stretchSegmentInPoints(&points, true, 0, {5, 0}, {5, -2}, nullptr, nullptr));
        QCOMPARE(points.front(), points.back());
        QVERIFY(near(points.front(), {0, -2}));
    }
};

QTEST_GUILESS_MAIN(TestRelativeOrtho)
#include "tst_relativeortho.moc"
