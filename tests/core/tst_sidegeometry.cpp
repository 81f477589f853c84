#include "core/sidegeometry.h"
#include "core/vertex.h"

#include <QtTest>

#include <cmath>

using Corva::Vec3;
Q_DECLARE_METATYPE(Corva::Vec3)

class TestSideGeometry : public QObject
{
    Q_OBJECT
private slots:
    void sides_data();
    void sides();
    void segmentLengthUsesStartBulge();
    void arcs_data();
    void arcs();
};

void TestSideGeometry::sides_data()
{
    QTest::addColumn<Vec3>("p");
    QTest::addColumn<double>("bulge");
    QTest::addColumn<Vec3>("q");
    QTest::addColumn<bool>("straight");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("segmentArea");

    const double pi = M_PI;
    QTest::newRow("straight 3-4-5") << Vec3{0, 0, 7} << 0.0 << Vec3{3, 4, -2} << true << 5.0 << 0.0;
    QTest::newRow("bulge below threshold")
        << Vec3{0, 0} << 5e-11 << Vec3{2, 0} << true << 2.0 << 0.0;
    QTest::newRow("chord below threshold")
        << Vec3{1, 1} << 1.0 << Vec3{1, 1 + 5e-11} << true << 5e-11 << 0.0;
    QTest::newRow("half circle ccw") << Vec3{0, 0} << 1.0 << Vec3{2, 0} << false << pi << pi / 2;
    QTest::newRow("half circle cw") << Vec3{0, 0} << -1.0 << Vec3{2, 0} << false << pi << -pi / 2;
    // Quarter circle of radius 1: bulge tan(pi/8), chord sqrt(2).
    QTest::newRow("quarter circle")
        << Vec3{1, 0} << std::tan(pi / 8) << Vec3{0, 1} << false << pi / 2 << 0.5 * (pi / 2 - 1.0);
}

void TestSideGeometry::sides()
{
    QFETCH(Vec3, p);
    QFETCH(double, bulge);
    QFETCH(Vec3, q);
    QFETCH(bool, straight);
    QFETCH(double, length);
    QFETCH(double, segmentArea);

    const Corva::SideGeometry g = Corva::sideGeometry(p, bulge, q);
    QCOMPARE(g.straight, straight);
    QVERIFY2(std::abs(g.length - length) < 1e-12, qPrintable(QString::number(g.length, 'g', 17)));
    QVERIFY2(std::abs(g.segmentArea - segmentArea) < 1e-12,
             qPrintable(QString::number(g.segmentArea, 'g', 17)));
}

void TestSideGeometry::segmentLengthUsesStartBulge()
{
    Corva::Vertex a;
    a.pos = {0, 0, 0};
    a.bulge = 1.0;
    Corva::Vertex b;
    b.pos = {2, 0, 0};
    b.bulge = 0.0;
    QVERIFY(std::abs(a.segmentLengthTo(b) - M_PI) < 1e-12);
    QVERIFY(std::abs(b.segmentLengthTo(a) - 2.0) < 1e-12);
}

void TestSideGeometry::arcs_data()
{
    QTest::addColumn<double>("bulge");
    QTest::addColumn<bool>("curved");
    QTest::addColumn<double>("centreX");
    QTest::addColumn<double>("centreY");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("startAngle");
    const double pi = M_PI;
    // From (0,0) to (2,0). Counter-clockwise half circle: centre on the chord, start due west.
    QTest::newRow("halfCcw") << 1.0 << true << 1.0 << 0.0 << 1.0 << pi;
    QTest::newRow("halfCw") << -1.0 << true << 1.0 << 0.0 << 1.0 << pi;
    // Quarter turn counter-clockwise: the centre lies left of P → Q, at (1, 1).
    QTest::newRow("quarterCcw") << std::tan(pi / 8) << true << 1.0 << 1.0 << std::sqrt(2.0) << -3 * pi / 4;
    // Three-quarter turn (bulge above 1): the centre lies right of P → Q, at (1, -1).
    QTest::newRow("threeQuartersCcw") << std::tan(3 * pi / 8) << true << 1.0 << -1.0 << std::sqrt(2.0) << 3 * pi / 4;
    QTest::newRow("quarterCw") << -std::tan(pi / 8) << true << 1.0 << -1.0 << std::sqrt(2.0) << 3 * pi / 4;
    QTest::newRow("straight") << 1e-11 << false << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestSideGeometry::arcs()
{
    QFETCH(double, bulge);
    QFETCH(bool, curved);
    const Corva::SideArc arc = Corva::sideArc(Vec3{0, 0}, bulge, Vec3{2, 0});
    QCOMPARE(arc.curved, curved);
    if (!curved)
        return;
    QFETCH(double, centreX);
    QFETCH(double, centreY);
    QFETCH(double, radius);
    QFETCH(double, startAngle);
    QVERIFY(std::abs(arc.centreX - centreX) < 1e-12);
    QVERIFY(std::abs(arc.centreY - centreY) < 1e-12);
    QVERIFY(std::abs(arc.radius - radius) < 1e-12);
    QVERIFY(std::abs(std::remainder(arc.startAngle - startAngle, 2 * M_PI)) < 1e-12);
    QVERIFY(std::abs(arc.sweep - 4 * std::atan(bulge)) < 1e-15);
}

QTEST_GUILESS_MAIN(TestSideGeometry)
#include "tst_sidegeometry.moc"
