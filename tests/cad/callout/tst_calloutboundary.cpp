#include "cad/kit/callout/calloutboundary.h"

#include <QTest>

#include <cmath>

using namespace Corva;
using namespace Corva::LotCentralCallout;

namespace {

Vertex v(double x, double y, double bulge = 0.0)
{
    Vertex out;
    out.pos = Vec3{x, y, 0.0};
    out.bulge = bulge;
    return out;
}

bool near(const QPointF& a, const QPointF& b, double eps = 1e-9)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= eps;
}

} // namespace

class TstCalloutBoundary : public QObject
{
    Q_OBJECT

private slots:
    void sampling_data();
    void sampling();
    void straightRingSamplesItsVertices();
    void segmentPoints();
    void nearestBoundary();
    void nearestSegment();
};

void TstCalloutBoundary::sampling_data()
{
    QTest::addColumn<double>("bulge");
    QTest::addColumn<int>("intervals");
    QTest::newRow("quarter") << std::tan(M_PI / 8) << 32;
    QTest::newRow("half") << 1.0 << 64;
    QTest::newRow("small") << 0.01 << 8;
}

void TstCalloutBoundary::sampling()
{
    QFETCH(double, bulge);
    QFETCH(int, intervals);
    // One arc side, then a straight side back.
    const QList<QPointF> pts = sampleBoundary({v(1, 0, bulge), v(0, 1)});
    QCOMPARE(pts.size(), 1 + (intervals - 1) + 1);
    QCOMPARE(pts.first(), QPointF(1, 0));
    QCOMPARE(pts.last(), QPointF(0, 1));
}

void TstCalloutBoundary::straightRingSamplesItsVertices()
{
    QCOMPARE(sampleBoundary({v(0, 0), v(4, 0), v(4, 3)}), (QList<QPointF>{{0, 0}, {4, 0}, {4, 3}}));
}

void TstCalloutBoundary::segmentPoints()
{
    const QList<Vertex> ring{v(0, 0), v(10, 0), v(10, 10)};
    QCOMPARE(segmentPointAt(ring, 0, -1), std::optional<QPointF>(QPointF(0, 0)));
    QCOMPARE(segmentPointAt(ring, 0, 2), std::optional<QPointF>(QPointF(10, 0)));
    QCOMPARE(segmentPointAt(ring, 2, 0.5), std::optional<QPointF>(QPointF(5, 5)));
    QVERIFY(!segmentPointAt(ring, -1, 0.5));
    QVERIFY(!segmentPointAt(ring, 3, 0.5));
    QVERIFY(!segmentPointAt({v(0, 0)}, 0, 0.5));
    // Bulge 1 from east to west runs through north, bulge -1 through south.
    QVERIFY(near(*segmentPointAt({v(1, 0, 1), v(-1, 0)}, 0, 0.5), QPointF(0, 1)));
    QVERIFY(near(*segmentPointAt({v(1, 0, -1), v(-1, 0)}, 0, 0.5), QPointF(0, -1)));
    // Quarter arc from (1, 0) to (0, 1) about the origin.
    const QPointF q = *segmentPointAt({v(1, 0, std::tan(M_PI / 8)), v(0, 1)}, 0, 0.5);
    QVERIFY(near(q, QPointF(M_SQRT1_2, M_SQRT1_2)));
}

void TstCalloutBoundary::nearestBoundary()
{
    QCOMPARE(nearestBoundaryPoint({}, QPointF(3, 4)), QPointF(3, 4));
    QCOMPARE(nearestBoundaryPoint({QPointF(1, 1)}, QPointF(3, 4)), QPointF(1, 1));
    // (5, 5) is 5 from both the bottom (segment 0) and the right side (segment 1) of the square:
    // the earlier segment wins.
    const QList<QPointF> sq{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    QCOMPARE(nearestBoundaryPoint(sq, QPointF(5, 5)), QPointF(5, 0));
    QCOMPARE(nearestBoundaryPoint(sq, QPointF(-3, 5)), QPointF(0, 5));
}

void TstCalloutBoundary::nearestSegment()
{
    QCOMPARE(nearestSegmentParameter({v(0, 0)}, QPointF()).segment, -1);
    const QList<Vertex> ring{v(0, 0), v(10, 0), v(10, 10, 1), v(0, 10)};
    const SegmentParameter onSide = nearestSegmentParameter(ring, QPointF(10, 4));
    QCOMPARE(onSide.segment, 1);
    QCOMPARE(onSide.t, 0.4);
    QCOMPARE(onSide.distance, 0.0);
    // The arc from (10, 10) to (0, 10) bulges north around (5, 10): its top is (5, 15).
    const SegmentParameter onArc = nearestSegmentParameter(ring, QPointF(5, 20));
    QCOMPARE(onArc.segment, 2);
    QVERIFY(std::abs(onArc.t - 0.5) < 1e-9);
    QVERIFY(near(onArc.point, QPointF(5, 15)));
    QVERIFY(std::abs(onArc.distance - 5) < 1e-9);
}

QTEST_GUILESS_MAIN(TstCalloutBoundary)
#include "tst_calloutboundary.moc"
