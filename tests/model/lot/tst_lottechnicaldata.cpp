#include "model/lot/lot.h"
#include "model/entities/technicaldatatable.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Corva::Lot;
using Corva::Vec3;
using Corva::Vertex;

namespace {

struct Corner
{
    double x;
    double y;
    double bulge = 0.0;
};

Lot makeLot(const QList<Corner>& corners)
{
    QList<Vertex> ring;
    for (int i = 0; i < corners.size(); ++i) {
        Vertex v;
        v.pos = {corners[i].x, corners[i].y, 0.0};
        v.bulge = corners[i].bulge;
        v.id = QStringLiteral("P%1").arg(i + 1);
        ring.append(v);
    }
    Lot lot;
    lot.setVertices(ring);
    return lot;
}

QList<Corner> reversedRing(QList<Corner> c)
{
    std::reverse(c.begin(), c.end());
    return c;
}

QList<Lot::CDTRow> table(const Lot& lot, int distanceDecimals = 2, int angleDecimals = 0,
                         bool plain = false, const Corva::SegmentLengthFunction& f = {})
{
    return lot.generateCDTData(3, distanceDecimals, angleDecimals, false, QString(), plain, f);
}

const QList<Corner> kTriangle{{0, 0}, {4, 0}, {0, 3}};
const QList<Corner> kL{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};

} // namespace

class TestLotTechnicalData : public QObject
{
    Q_OBJECT
private slots:
    void triangle_data();
    void triangle();
    void reflexCorner_data();
    void reflexCorner();
    void arcSide_data();
    void arcSide();
    void tinyBulgeIsStraight();
    void tooFewVertices();
    void coordinatesAndBearing();
    void segmentLengthFunction();
    void coincidentVertices();
    void arcCell_data();
    void arcCell();
};

void TestLotTechnicalData::triangle_data()
{
    QTest::addColumn<bool>("clockwise");
    QTest::newRow("counterClockwise") << false;
    QTest::newRow("clockwise") << true;
}

void TestLotTechnicalData::triangle()
{
    QFETCH(bool, clockwise);
    // Listed clockwise the vertices are the same points; angles belong to the points.
    const QList<Corner> ring = clockwise ? reversedRing(kTriangle) : kTriangle;
    const Lot lot = makeLot(ring);
    QVERIFY(lot.metrics_dirty);
    const QList<Lot::CDTRow> rows = table(lot);
    QVERIFY(!lot.metrics_dirty);
    QCOMPARE(rows.size(), 3);
    QHash<QString, QString> angleAt; // by position
    for (int i = 0; i < 3; ++i)
        angleAt.insert(QStringLiteral("%1,%2").arg(ring[i].x).arg(ring[i].y), rows[i].angle);
    QCOMPARE(angleAt.value("0,0"), QStringLiteral("90°0'0\""));
    QCOMPARE(angleAt.value("4,0"), QStringLiteral("36°52'12\""));
    QCOMPARE(angleAt.value("0,3"), QStringLiteral("53°7'48\""));
    if (!clockwise) {
        QCOMPARE(rows[0].vertex, QStringLiteral("P1"));
        QCOMPARE(rows[0].side, QStringLiteral("P1 - P2"));
        QCOMPARE(rows[0].distance, QStringLiteral("4.00"));
        QCOMPARE(rows[1].side, QStringLiteral("P2 - P3"));
        QCOMPARE(rows[1].distance, QStringLiteral("5.00"));
        QCOMPARE(rows[2].side, QStringLiteral("P3 - P1"));
        QCOMPARE(rows[2].distance, QStringLiteral("3.00"));
    }
    for (const Lot::CDTRow& r : rows) {
        QVERIFY(r.bearing.isEmpty());
        QVERIFY(r.altEast.isEmpty());
        QVERIFY(r.altNorth.isEmpty());
    }
}

void TestLotTechnicalData::reflexCorner_data()
{
    QTest::addColumn<bool>("clockwise");
    QTest::newRow("counterClockwise") << false;
    QTest::newRow("clockwise") << true;
}

void TestLotTechnicalData::reflexCorner()
{
    QFETCH(bool, clockwise);
    const QList<Corner> ring = clockwise ? reversedRing(kL) : kL;
    const QList<Lot::CDTRow> rows = table(makeLot(ring));
    QCOMPARE(rows.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const bool reflex = ring[i].x == 10 && ring[i].y == 10;
        QCOMPARE(rows[i].angle, reflex ? QStringLiteral("270°0'0\"") : QStringLiteral("90°0'0\""));
    }
    QCOMPARE(rows.last().side, QStringLiteral("P6 - P1"));
}

void TestLotTechnicalData::arcSide_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("angle");
    QTest::newRow("panel") << false << QStringLiteral("∠180.00° R5.00");
    QTest::newRow("dxfPlain") << true << QStringLiteral("180.00° R5.00");
}

void TestLotTechnicalData::arcSide()
{
    QFETCH(bool, plain);
    QFETCH(QString, angle);
    const Lot lot = makeLot({{0, 0, 1.0}, {10, 0}, {10, 10}, {0, 10}});
    const QList<Lot::CDTRow> rows = table(lot, 2, 0, plain);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].distance, QStringLiteral("⌒15.71"));
    QCOMPARE(rows[0].angle, angle);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(rows[i].distance, QStringLiteral("10.00"));
    QCOMPARE(rows[2].angle, QStringLiteral("90°0'0\""));
    QCOMPARE(rows[3].angle, QStringLiteral("90°0'0\""));
}

void TestLotTechnicalData::tinyBulgeIsStraight()
{
    const QList<Lot::CDTRow> rows = table(makeLot({{0, 0, 1e-11}, {10, 0}, {10, 10}, {0, 10}}));
    QCOMPARE(rows[0].distance, QStringLiteral("10.00"));
    QCOMPARE(rows[0].angle, QStringLiteral("90°0'0\""));
}

void TestLotTechnicalData::tooFewVertices()
{
    QVERIFY(table(makeLot({{0, 0}, {10, 0}})).isEmpty());
    QVERIFY(table(makeLot({})).isEmpty());
}

void TestLotTechnicalData::coordinatesAndBearing()
{
    const Lot lot =
        makeLot({{500000.125, 8500000.375}, {500010.125, 8500000.375}, {500010.125, 8500010.375}});
    const QList<Lot::CDTRow> rows = lot.generateCDTData(2, 3, 1, true, QStringLiteral("en"), false);
    QCOMPARE(rows[0].east, QStringLiteral("500000.12"));
    QCOMPARE(rows[0].north, QStringLiteral("8500000.38"));
    QCOMPARE(rows[0].distance, QStringLiteral("10.000"));
    QCOMPARE(rows[0].angle, QStringLiteral("45°0'0.0\""));
    QCOMPARE(rows[0].bearing, QStringLiteral("S 90°00'00.00\" E"));
    QCOMPARE(rows[1].bearing, QStringLiteral("N 0°00'00.00\" E"));
    QCOMPARE(rows[2].bearing, QStringLiteral("S 45°00'00.00\" W"));
    // Negative decimals count as 0.
    const QList<Lot::CDTRow> coarse = lot.generateCDTData(-2, -1, -5, false, QString(), false);
    QCOMPARE(coarse[0].east, QStringLiteral("500000"));
    QCOMPARE(coarse[0].distance, QStringLiteral("10"));
    QCOMPARE(coarse[0].angle, QStringLiteral("45°0'0\""));
}

void TestLotTechnicalData::segmentLengthFunction()
{
    const Lot lot = makeLot({{0, 0, 1.0}, {10, 0}, {10, 10}, {0, 10}});
    int calls = 0;
    const Corva::SegmentLengthFunction measured = [&calls](const Vertex& a, const Vertex& b) {
        ++calls;
        return 2.0 * a.segmentLengthTo(b);
    };
    const QList<Lot::CDTRow> rows = table(lot, 2, 0, false, measured);
    QCOMPARE(calls, 4);
    QCOMPARE(rows[0].distance, QStringLiteral("⌒31.42"));
    QCOMPARE(rows[1].distance, QStringLiteral("20.00"));

    const Corva::SegmentLengthFunction broken = [](const Vertex&, const Vertex&) {
        return std::numeric_limits<double>::infinity();
    };
    const QList<Lot::CDTRow> bad = table(lot, 2, 0, false, broken);
    QCOMPARE(bad[1].distance, QStringLiteral("inf"));
    QCOMPARE(bad[0].distance, QStringLiteral("⌒inf"));
}

void TestLotTechnicalData::coincidentVertices()
{
    const Lot lot = makeLot({{0, 0}, {10, 0}, {10, 0}, {0, 10}});
    const QList<Lot::CDTRow> rows = lot.generateCDTData(2, 2, 0, true, QString(), false);
    QCOMPARE(rows[1].distance, QStringLiteral("0.00"));
    QCOMPARE(rows[1].bearing, QStringLiteral("-"));
    QCOMPARE(rows[1].angle, QStringLiteral("0°0'0\""));
    QCOMPARE(rows[2].angle, QStringLiteral("0°0'0\""));
}

void TestLotTechnicalData::arcCell_data()
{
    QTest::addColumn<double>("sweep");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("quarterClockwise") << -M_PI / 2 << 12.3456 << 2 << "∠90.00° R12.35";
    QTest::newRow("radiusTieToEven") << M_PI / 3 << 2.5 << 0 << "∠60.00° R2";
    QTest::newRow("negativeDecimals") << M_PI / 3 << 7.25 << -2 << "∠60.00° R7";
    QTest::newRow("notFiniteRadius")
        << M_PI / 3 << std::numeric_limits<double>::infinity() << 1 << "∠60.00° Rinf";
}

void TestLotTechnicalData::arcCell()
{
    QFETCH(double, sweep);
    QFETCH(double, radius);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    Corva::ArcParams arc;
    arc.sweep = sweep;
    arc.radius = radius;
    QCOMPARE(Corva::formatArcAngleLikePython(arc, decimals, false), text);
}

QTEST_GUILESS_MAIN(TestLotTechnicalData)
#include "tst_lottechnicaldata.moc"
