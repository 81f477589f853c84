#include "cad/edit/bulgesplit.h"
#include "core/sidegeometry.h"

#include <QtTest>

#include <cmath>

using namespace Corva;

class TestBulgeSplit : public QObject
{
    Q_OBJECT
private slots:
    void straightSideIsNotSplit();
    void splitKeepsTheArc_data();
    void splitKeepsTheArc();
    void outsideTheSweepSnapsToNearerEnd_data();
    void outsideTheSweepSnapsToNearerEnd();
};

void TestBulgeSplit::straightSideIsNotSplit()
{
    QVERIFY(!splitBulgeSegmentAtClosestPoint(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 0.0, Vec3{5, 1, 0})
                 .valid);
}

void TestBulgeSplit::splitKeepsTheArc_data()
{
    QTest::addColumn<double>("bulge");
    QTest::addColumn<double>("px");
    QTest::addColumn<double>("py");
    QTest::newRow("halfBulgeOffArc") << 0.5 << 3.0 << -4.0;
    QTest::newRow("negativeBulge") << -0.5 << 6.0 << 3.0;
    QTest::newRow("semicircle") << 1.0 << 8.0 << -1.0;
}

void TestBulgeSplit::splitKeepsTheArc()
{
    QFETCH(double, bulge);
    QFETCH(double, px);
    QFETCH(double, py);
    const Vec3 a{0, 0, 10};
    const Vec3 b{10, 0, 20};
    const BulgeSplit split = splitBulgeSegmentAtClosestPoint(a, b, bulge, Vec3{px, py, 0});
    QVERIFY(split.valid);
    const SideArc whole = sideArc(a, bulge, b);
    // The split point lies on the original circle.
    QVERIFY(std::abs(std::hypot(split.point.x - whole.centreX, split.point.y - whole.centreY) -
                     whole.radius) < 1e-9);
    // Both halves run on that same circle, and their sweeps add up to the whole sweep.
    const SideArc first = sideArc(a, split.firstBulge, split.point);
    const SideArc second = sideArc(split.point, split.secondBulge, b);
    QVERIFY(std::abs(first.centreX - whole.centreX) < 1e-9);
    QVERIFY(std::abs(second.centreY - whole.centreY) < 1e-9);
    QVERIFY(std::abs(first.sweep + second.sweep - whole.sweep) < 1e-9);
    const double theta = 4.0 * std::atan(bulge);
    QVERIFY(std::abs(split.firstBulge - std::tan(theta * split.fraction / 4.0)) < 1e-12);
    QCOMPARE(split.point.z, 10.0 + 10.0 * split.fraction);
}

void TestBulgeSplit::outsideTheSweepSnapsToNearerEnd_data()
{
    QTest::addColumn<double>("px");
    QTest::addColumn<double>("fraction");
    // Bulge 0.5 from (0,0) to (10,0) bows below the chord; points above it lie outside the
    // sweep, nearer one end or the other.
    QTest::newRow("nearStart") << -1.0 << 0.0;
    QTest::newRow("nearEnd") << 11.0 << 1.0;
}

void TestBulgeSplit::outsideTheSweepSnapsToNearerEnd()
{
    QFETCH(double, px);
    QFETCH(double, fraction);
    const BulgeSplit split =
        splitBulgeSegmentAtClosestPoint(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 0.5, Vec3{px, 8, 0});
    QVERIFY(split.valid);
    QCOMPARE(split.fraction, fraction);
}

QTEST_GUILESS_MAIN(TestBulgeSplit)
#include "tst_bulgesplit.moc"
