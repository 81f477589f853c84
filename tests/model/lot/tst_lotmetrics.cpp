#include "model/lot/lot.h"
#include "model/lot/lotinteriorpoint.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Corva::Lot;
using Corva::Vec3;
using Corva::Vertex;

namespace {

using Ring = QList<QPointF>;
using Bulges = QList<double>;

Lot makeLot(const Ring& pts, const Bulges& bulges = {})
{
    QList<Vertex> ring;
    for (int i = 0; i < pts.size(); ++i) {
        Vertex v;
        v.pos = {pts[i].x(), pts[i].y(), 7.0}; // z must be ignored everywhere
        v.id = QStringLiteral("P%1").arg(i + 1);
        v.bulge = i < bulges.size() ? bulges[i] : 0.0;
        ring.append(v);
    }
    Lot lot;
    lot.setVertices(ring);
    return lot;
}

Ring reversed(Ring r)
{
    std::reverse(r.begin(), r.end());
    return r;
}

const Ring kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Ring kU{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};

} // namespace

class TestLotMetrics : public QObject
{
    Q_OBJECT
private slots:
    void metrics_data();
    void metrics();
    void centre_data();
    void centre();
    void arcCentreIsInside();
    void degenerateRingsAreZero();
    void nonFiniteCoordinatesGiveZero();
    void bboxIgnoresArcBulge();
    void scanlineTieKeepsLeftmost();
    void segmentLengthTo_data();
    void segmentLengthTo();
};

void TestLotMetrics::metrics_data()
{
    QTest::addColumn<Ring>("ring");
    QTest::addColumn<Bulges>("bulges");
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("perimeter");
    QTest::addColumn<bool>("ccw");

    QTest::newRow("squareCcw") << kSquare << Bulges{} << 100.0 << 40.0 << true;
    QTest::newRow("squareCw") << reversed(kSquare) << Bulges{} << 100.0 << 40.0 << false;
    QTest::newRow("halfCircleOutside") << kSquare << Bulges{1.0} << 139.2699 << 45.7080 << true;
    // Clockwise: the first side runs (0,10)->(10,10)... keep the half circle outside by
    // bulging clockwise (negative) on the top side.
    QTest::newRow("halfCircleOutsideCw")
        << Ring{{0, 10}, {10, 10}, {10, 0}, {0, 0}} << Bulges{-1.0} << 139.2699 << 45.7080 << false;
    // A half circle bulging into the square removes its area instead.
    QTest::newRow("halfCircleInside") << kSquare << Bulges{-1.0} << 60.7301 << 45.7080 << true;
    QTest::newRow("tinyBulgeIsStraight") << kSquare << Bulges{1e-11} << 100.0 << 40.0 << true;
    QTest::newRow("uShape") << kU << Bulges{} << 700.0 << 160.0 << true;
    QTest::newRow("figureEight") << Ring{{0, 0}, {10, 10}, {10, 0}, {0, 10}} << Bulges{} << 0.0
                                 << 48.2843 << false;
    // Far from the origin (UTM-sized coordinates) the sums must not lose the metre.
    QTest::newRow("utmSquare") << Ring{{500000, 8500000},
                                       {500010, 8500000},
                                       {500010, 8500010},
                                       {500000, 8500010}}
                               << Bulges{} << 100.0 << 40.0 << true;
    // Bulge on a zero-length side adds nothing.
    QTest::newRow("bulgeOnNullSide")
        << Ring{{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}} << Bulges{0.5} << 100.0 << 40.0 << true;
}

void TestLotMetrics::metrics()
{
    QFETCH(Ring, ring);
    QFETCH(Bulges, bulges);
    QFETCH(double, area);
    QFETCH(double, perimeter);
    QFETCH(bool, ccw);
    const Lot lot = makeLot(ring, bulges);
    lot.recalcMetrics();
    QVERIFY(!lot.metrics_dirty);
    QVERIFY2(std::abs(lot.area - area) < 5e-5, qPrintable(QString::number(lot.area, 'f', 6)));
    QVERIFY2(std::abs(lot.perimetro - perimeter) < 5e-5,
             qPrintable(QString::number(lot.perimetro, 'f', 6)));
    QCOMPARE(lot.is_ccw, ccw);
}

void TestLotMetrics::centre_data()
{
    QTest::addColumn<Ring>("ring");
    QTest::addColumn<QPointF>("centre");
    QTest::newRow("square") << kSquare << QPointF(5, 5);
    QTest::newRow("squareCw") << reversed(kSquare) << QPointF(5, 5);
    // The centroid (15, 13.5714) lies in the notch; the first scanline is y = 20 and its two
    // equal spans are equally far from x = 15, so the left one wins.
    QTest::newRow("uShapeCentroidInNotch") << kU << QPointF(5, 20);
    QTest::newRow("uShapeCw") << reversed(kU) << QPointF(5, 20);
    QTest::newRow("triangle") << Ring{{0, 0}, {6, 0}, {0, 3}} << QPointF(2, 1);
    QTest::newRow("coincidentPoints") << Ring{{3, 4}, {3, 4}, {3, 4}} << QPointF(3, 4);
}

void TestLotMetrics::centre()
{
    QFETCH(Ring, ring);
    QFETCH(QPointF, centre);
    const Lot lot = makeLot(ring);
    lot.recalcMetrics();
    QVERIFY2(std::abs(lot.centro.x - centre.x()) < 1e-9 &&
                 std::abs(lot.centro.y - centre.y()) < 1e-9,
             qPrintable(QStringLiteral("%1, %2").arg(lot.centro.x).arg(lot.centro.y)));
    QCOMPARE(lot.centro.z, 0.0);
}

void TestLotMetrics::arcCentreIsInside()
{
    // The U with its bottom side bulging slightly outward: the centroid of the densified ring
    // still falls in the notch, so the centre comes from the scanline y = 20 through the two
    // arms. The arms are equally wide and (up to rounding of the arc points) equally far from
    // the centroid, so either arm's midpoint is a correct answer.
    const Lot lot = makeLot(kU, Bulges{0.1});
    lot.recalcMetrics();
    QCOMPARE(lot.centro.z, 0.0);
    QVERIFY2(std::abs(lot.centro.y - 20.0) < 1e-9, qPrintable(QString::number(lot.centro.y)));
    QVERIFY2(std::abs(lot.centro.x - 5.0) < 1e-9 || std::abs(lot.centro.x - 25.0) < 1e-9,
             qPrintable(QString::number(lot.centro.x)));
    // The outward arc adds its circular segment to the area.
    const double theta = 4.0 * std::atan(0.1);
    const double r = 30.0 / (2.0 * std::sin(theta / 2.0));
    QVERIFY(std::abs(lot.area - (700.0 + 0.5 * r * r * (theta - std::sin(theta)))) < 1e-9);
    QVERIFY(lot.is_ccw);
}

void TestLotMetrics::degenerateRingsAreZero()
{
    for (const Ring& ring : {Ring{}, Ring{{1, 1}}, Ring{{1, 1}, {5, 5}}}) {
        Lot lot = makeLot(ring, Bulges{0.5, 0.5});
        lot.is_ccw = true;
        lot.area = 3.0;
        lot.centro = {1, 1, 1};
        lot.recalcMetrics();
        QCOMPARE(lot.area, 0.0);
        QCOMPARE(lot.perimetro, 0.0);
        QCOMPARE(lot.centro, Vec3{});
        const std::array<double, 4> zero{0, 0, 0, 0};
        QCOMPARE(lot.bbox(), zero);
        QVERIFY(!lot.is_ccw);
        QVERIFY(!lot.metrics_dirty);
    }
}

void TestLotMetrics::nonFiniteCoordinatesGiveZero()
{
    const double inf = std::numeric_limits<double>::infinity();
    const Lot lot = makeLot(Ring{{0, 0}, {inf, 0}, {10, 10}});
    lot.recalcMetrics();
    QCOMPARE(lot.area, 0.0);
    QCOMPARE(lot.perimetro, 0.0);
    QVERIFY(!lot.metrics_dirty);
}

void TestLotMetrics::bboxIgnoresArcBulge()
{
    const Lot lot = makeLot(kSquare, Bulges{1.0});
    const std::array<double, 4> expected{0, 10, 0, 10};
    QCOMPARE(lot.bbox(), expected);
}

void TestLotMetrics::scanlineTieKeepsLeftmost()
{
    // Two equal spans at y = 20, references equally far: the leftmost is kept; a reference
    // nearer the right span picks that one.
    const Ring u = kU;
    const auto left = Corva::scanlineInteriorPoint(u, 15.0);
    QVERIFY(left.has_value());
    QCOMPARE(left->x, 5.0);
    QCOMPARE(left->y, 20.0);
    const auto right = Corva::scanlineInteriorPoint(u, 16.0);
    QVERIFY(right.has_value());
    QCOMPARE(right->x, 25.0);
}

void TestLotMetrics::segmentLengthTo_data()
{
    QTest::addColumn<double>("bulge");
    QTest::addColumn<double>("length");
    QTest::newRow("straight") << 0.0 << 10.0;
    QTest::newRow("halfCircle") << 1.0 << 5.0 * M_PI;
    QTest::newRow("halfCircleClockwise") << -1.0 << 5.0 * M_PI;
    QTest::newRow("tinyBulge") << 1e-11 << 10.0;
    // Quarter circle: bulge tan(pi/8), radius 10/(2 sin(pi/4)).
    QTest::newRow("quarterCircle") << std::tan(M_PI / 8.0) << (M_PI / 2.0) * 10.0 / std::sqrt(2.0);
}

void TestLotMetrics::segmentLengthTo()
{
    QFETCH(double, bulge);
    QFETCH(double, length);
    Vertex a;
    a.bulge = bulge;
    Vertex b;
    b.pos = {10, 0, 0};
    QVERIFY(std::abs(a.segmentLengthTo(b) - length) < 1e-12);
}

QTEST_GUILESS_MAIN(TestLotMetrics)
#include "tst_lotmetrics.moc"
