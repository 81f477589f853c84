#include "lots/urban/lotizacionaxisarcs.h"

#include <QtTest>

#include <cmath>
#include <numbers>

using namespace Corva;

namespace {

constexpr double kPi = std::numbers::pi;

double angleFrom(double cx, double cy, const Vec3& p)
{
    return std::atan2(p.y - cy, p.x - cx);
}

// Whether angle a lies on the counter-clockwise sweep from `start` to `end` (radians).
bool withinCcw(double a, double start, double end)
{
    const double span = std::fmod(std::fmod(end - start, 2 * kPi) + 2 * kPi, 2 * kPi);
    const double off = std::fmod(std::fmod(a - start, 2 * kPi) + 2 * kPi, 2 * kPi);
    return off <= span + 1e-12 || off >= 2 * kPi - 1e-12;
}

} // namespace

class TestLotizacionAxisArcs : public QObject
{
    Q_OBJECT

private slots:
    void halfCircleSampling()
    {
        const QList<Vec3> p = lotizacionArcPoints(Vec3{0, 0, 0}, Vec3{20, 0, 10}, 1.0, 4, 4);
        QCOMPARE(p.size(), 46); // 45 pieces by angle against 8 by length
        QCOMPARE(p.first(), (Vec3{0, 0, 0}));
        QCOMPARE(p.last(), (Vec3{20, 0, 10}));
        // Positive bulge: counter-clockwise, the arc passes to the right (south) of A→B.
        const Vec3 mid = p.at(p.size() / 2);
        QVERIFY(mid.y < -9.9);
        QVERIFY(std::abs(p.at(9).z - 10.0 * 9 / 45) < 1e-12);
    }

    void straightAndFlat()
    {
        QCOMPARE(lotizacionArcPoints(Vec3{0, 0, 0}, Vec3{5, 0, 0}, 0, 4, 4).size(), 2);
        QCOMPARE(lotizacionArcPoints(Vec3{0, 0, 0}, Vec3{0, 0, 0}, 0.5, 4, 4).size(), 2);
        QCOMPARE(lotizacionArcPoints(Vec3{0, 0, 0}, Vec3{5, 0, 0}, qQNaN(), 4, 4).size(), 2);
        QVERIFY(lotizacionArcPoints(Vec3{0, 0, 0}, Vec3{5, 0, 0}, 1e-6, 4, 4).size() >= 3);
        // Steps that are not numbers give the fewest pieces, never an undefined count.
        QCOMPARE(lotizacionArcPoints(Vec3{0, 0, 0}, Vec3{5, 0, 0}, 0.5, qQNaN(), qQNaN()).size(), 3);
        QCOMPARE(lotizacionArcPoints(Vec3{0, 0, 0}, Vec3{5000, 0, 0}, 1, 0.0001, 0.0001).size(), 361);
    }

    // Reference circles from ezdxf 0.18.1 (ezdxf.math.bulge_to_arc: centre, radius, and the
    // counter-clockwise start and end angles), the outside reader of DXF bulges.
    void matchesEzdxfBulgeArcs_data()
    {
        QTest::addColumn<Vec3>("a");
        QTest::addColumn<Vec3>("b");
        QTest::addColumn<double>("bulge");
        QTest::addColumn<double>("cx");
        QTest::addColumn<double>("cy");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("startAngle");
        QTest::addColumn<double>("endAngle");
        QTest::newRow("halfCircle") << Vec3{0, 0, 0} << Vec3{20, 0, 0} << 1.0 << 10.0 << 0.0
                                    << 10.0 << 3.141592653589793 << 0.0;
        QTest::newRow("gridCoordinates")
            << Vec3{512345.5, 8654321.25, 0} << Vec3{512360.75, 8654330.5, 0} << 0.35
            << 512347.32723214285 << 8654335.433482142 << 14.300697290714107
            << -1.698918810036911 << -0.3522195324386386;
        QTest::newRow("clockwise") << Vec3{3, 4, 0} << Vec3{-7, 9, 0} << -0.6
                                   << -0.6666666666666643 << 9.166666666666668 << 6.335525936249404
                                   << -3.115282936336871 << -0.9536049352545348;
    }
    void matchesEzdxfBulgeArcs()
    {
        QFETCH(Vec3, a);
        QFETCH(Vec3, b);
        QFETCH(double, bulge);
        QFETCH(double, cx);
        QFETCH(double, cy);
        QFETCH(double, radius);
        QFETCH(double, startAngle);
        QFETCH(double, endAngle);
        QVERIFY(std::abs(lotizacionArcRadius(a, b, bulge) - radius) < 1e-9 * radius);
        const QList<Vec3> p = lotizacionArcPoints(a, b, bulge, 4, 4);
        QVERIFY(p.size() > 2);
        for (const Vec3& q : p) {
            // 1e-8 m: grid coordinates of 8.6e6 m carry about 2e-9 m of rounding each.
            QVERIFY(std::abs(std::hypot(q.x - cx, q.y - cy) - radius) < 1e-8);
            QVERIFY(withinCcw(angleFrom(cx, cy, q), startAngle, endAngle));
        }
    }

    void bulgeForRadius()
    {
        const Vec3 a{0, 0, 0}, b{10, 0, 0};
        QCOMPARE(lotizacionBulgeForRadius(a, b, 4.9, 1), 0.0);
        QVERIFY(std::abs(lotizacionBulgeForRadius(a, b, 5, 1) + 1.0) < 1e-12);
        QVERIFY(std::abs(lotizacionBulgeForRadius(a, b, 5, -1) - 1.0) < 1e-12);
        QCOMPARE(lotizacionBulgeForRadius(a, b, 0, 1), 0.0);
        const double bulge = lotizacionBulgeForRadius(a, b, 12, 0);
        QVERIFY(bulge > 0 && bulge < 1);
        QVERIFY(std::abs(lotizacionArcRadius(a, b, bulge) - 12) < 1e-9);
        QCOMPARE(lotizacionArcRadius(a, b, 0), 0.0);
    }

    void bulgeThrough()
    {
        const Vec3 a{0, 0, 0}, b{10, 0, 0};
        QCOMPARE(lotizacionBulgeThrough(a, Vec3{5, 0, 0}, b), 0.0);
        QCOMPARE(lotizacionBulgeThrough(a, Vec3{5, 5, 0}, a), 0.0);
        // Top of the half circle: magnitude 1; to the left of A→B, so clockwise (negative).
        QVERIFY(std::abs(lotizacionBulgeThrough(a, Vec3{5, 5, 0}, b) + 1.0) < 1e-12);
        QVERIFY(std::abs(lotizacionBulgeThrough(a, Vec3{5, -5, 0}, b) - 1.0) < 1e-12);
        // A point beyond the half circle lies on the longer arc.
        const double longArc = lotizacionBulgeThrough(a, Vec3{5, -8, 0}, b);
        QVERIFY(longArc > 1.0);
        const double shortArc = lotizacionBulgeThrough(a, Vec3{5, -2, 0}, b);
        QVERIFY(shortArc > 0 && shortArc < 1);
        // Sagitta 2 over a half chord of 5.
        QVERIFY(std::abs(shortArc - 0.4) < 1e-12);
    }

    void vertexInsertedOnHalfCircle()
    {
        LotizacionRoadAxis axis;
        axis.points = {Vec3{0, 0, 0}, Vec3{10, -7, 3}, Vec3{20, 0, 0}};
        axis.bulges = {1, 0};
        lotizacionAxisVertexInserted(axis, 1);
        const double quarter = std::tan(kPi / 8);
        QCOMPARE(axis.bulges.size(), 3);
        QVERIFY(std::abs(axis.bulges.at(0) - quarter) < 1e-12);
        QVERIFY(std::abs(axis.bulges.at(1) - quarter) < 1e-12);
        QCOMPARE(axis.bulges.at(2), 0.0);
        // Moved radially onto the arc, elevation kept.
        QVERIFY(std::abs(axis.points.at(1).x - 10) < 1e-9);
        QVERIFY(std::abs(axis.points.at(1).y + 10) < 1e-9);
        QCOMPARE(axis.points.at(1).z, 3.0);
    }

    void vertexInsertedElsewhere()
    {
        LotizacionRoadAxis axis;
        axis.points = {Vec3{0, 0, 0}, Vec3{5, 0, 0}, Vec3{10, 0, 0}};
        lotizacionAxisVertexInserted(axis, 1);
        QVERIFY(axis.bulges.isEmpty()); // an axis without bulges is left alone
        axis.bulges = {0, 0};
        lotizacionAxisVertexInserted(axis, 1);
        QCOMPARE(axis.bulges, (QList<double>{0, 0, 0}));
        axis.points.prepend(Vec3{-5, 0, 0});
        axis.bulges = {0.3, 0, 0};
        lotizacionAxisVertexInserted(axis, 0);
        QCOMPARE(axis.bulges, (QList<double>{0, 0.3, 0, 0}));
    }

    void vertexRemovedMergesQuarterArcs()
    {
        const double quarter = std::tan(kPi / 8);
        LotizacionRoadAxis axis;
        axis.points = {Vec3{0, 0, 0}, Vec3{20, 0, 0}};
        axis.bulges = {quarter, quarter, 0};
        lotizacionAxisVertexRemoved(axis, 1, Vec3{10, -10, 0});
        QCOMPARE(axis.bulges.size(), 2);
        QVERIFY(std::abs(axis.bulges.at(0) - 1.0) < 1e-12);
        QCOMPARE(axis.bulges.at(1), 0.0);
    }

    void vertexRemovedAtTheEnds()
    {
        LotizacionRoadAxis axis;
        axis.points = {Vec3{5, 0, 0}, Vec3{10, 0, 0}};
        axis.bulges = {0.2, 0.4, 0};
        lotizacionAxisVertexRemoved(axis, 0, Vec3{0, 0, 0});
        QCOMPARE(axis.bulges, (QList<double>{0.4, 0}));
        axis.points = {Vec3{5, 0, 0}, Vec3{10, 0, 0}};
        axis.bulges = {0.4, 0.5, 0};
        lotizacionAxisVertexRemoved(axis, 2, Vec3{15, 0, 0});
        QCOMPARE(axis.bulges, (QList<double>{0.4, 0}));
        axis.bulges = {0.4, 0, 0};
        lotizacionAxisVertexRemoved(axis, 1, Vec3{7, 0, 0});
        QCOMPARE(axis.bulges.size(), 2);
    }

    void samplingStraightAxis()
    {
        LotizacionRoadAxis axis;
        axis.points = {Vec3{0, 0, 0}, Vec3{10, 0, 0}, Vec3{10, 10, 0}};
        axis.vertexWidths = {6, 8};
        QList<double> widths;
        QList<int> segments;
        const QList<Vec3> p = lotizacionSampledAxisPoints(axis, &widths, &segments);
        QCOMPARE(p, axis.points);
        QCOMPARE(widths, (QList<double>{6, 8, 6})); // beyond the list: the axis width
        QCOMPARE(segments, (QList<int>{0, 1}));
    }

    void samplingDegenerateAxes()
    {
        LotizacionRoadAxis axis;
        QList<double> widths{1};
        QList<int> segments{1};
        QVERIFY(lotizacionSampledAxisPoints(axis, &widths, &segments).isEmpty());
        QVERIFY(widths.isEmpty() && segments.isEmpty());
        axis.points = {Vec3{1, 2, 3}};
        QCOMPARE(lotizacionSampledAxisPoints(axis, &widths, &segments).size(), 1);
        QCOMPARE(widths.size(), 1);
        QVERIFY(segments.isEmpty());
    }

    void samplingArcAndWidths()
    {
        LotizacionRoadAxis axis;
        axis.points = {Vec3{0, 0, 0}, Vec3{20, 0, 0}};
        axis.vertexWidths = {6, 10};
        axis.bulges = {1};
        axis.smooth = true; // two points: sampled by the bulge
        QList<double> widths;
        QList<int> segments;
        const QList<Vec3> p = lotizacionSampledAxisPoints(axis, &widths, &segments);
        QCOMPARE(p.size(), 46);
        QCOMPARE(widths.size(), 46);
        QCOMPARE(segments.size(), 45);
        QCOMPARE(widths.last(), 10.0);
        QVERIFY(std::abs(widths.at(9) - (6 + 4.0 * 9 / 45)) < 1e-12);
    }

    void samplingSpline()
    {
        LotizacionRoadAxis axis;
        axis.points = {Vec3{0, 0, 0}, Vec3{12, 0, 0}, Vec3{24, 12, 6}, Vec3{24, 13, 6}};
        axis.smooth = true;
        QList<double> widths;
        QList<int> segments;
        const QList<Vec3> p = lotizacionSampledAxisPoints(axis, &widths, &segments);
        // 4 pieces (12 m / 3), ceil(16.97 / 3) = 6 pieces, and the 1 m segment's minimum of 4.
        QCOMPARE(p.size(), 1 + 4 + 6 + 4);
        QCOMPARE(segments.count(1), 6);
        QCOMPARE(widths.size(), p.size());
        // The spline passes through every vertex.
        QCOMPARE(p.at(4), axis.points.at(1));
        QCOMPARE(p.at(10), axis.points.at(2));
        QCOMPARE(p.last(), axis.points.at(3));
        // Between the first two vertices the curve already bends for the turn that follows.
        QVERIFY(std::abs(p.at(2).y) > 1e-6);
        for (const Vec3& q : p)
            QVERIFY(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    }
};

QTEST_GUILESS_MAIN(TestLotizacionAxisArcs)
#include "tst_lotizacionaxisarcs.moc"
