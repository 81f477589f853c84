#include "canvas/hit/entityhit.h"
#include "canvas/hit/overlappickmenu.h"
#include "canvas/hit/overlapselection.h"
#include "canvas/hit/pickorder.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

Vertex vx(double x, double y, double bulge = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, 0.0};
    v.bulge = bulge;
    return v;
}

LineData chain(const QList<QPointF>& pts, const QString& geometryType = QString())
{
    LineData l;
    for (const QPointF& p : pts)
        l.vertices.append(vx(p.x(), p.y()));
    l.geometry_type = geometryType;
    l.entity_type = QStringLiteral("LWPOLYLINE");
    return l;
}

LineData arc(double r, double a0, double a1)
{
    LineData l;
    l.vertices.append(vx(0, 0));
    l.entity_type = QStringLiteral("ARC");
    l.radius = r;
    l.start_angle = a0;
    l.end_angle = a1;
    return l;
}

LineData ellipse(double ax, double ay, double ratio, double a0 = 0, double a1 = 360)
{
    LineData l;
    l.vertices.append(vx(0, 0));
    l.entity_type = QStringLiteral("ELLIPSE");
    l.major_axis_x = ax;
    l.major_axis_y = ay;
    l.minor_ratio = ratio;
    l.start_angle = a0;
    l.end_angle = a1;
    return l;
}

QHash<int, double> pick(const LineData& l, const QPointF& p, double t, double scale = 10.0)
{
    QHash<int, double> best;
    pickBaseGeometry(l, nullptr, 0, p, t, scale, best);
    return best;
}

} // namespace

class TestEntityHit : public QObject
{
    Q_OBJECT

private slots:
    // Keys agree to a thousandth of a pixel; far distances must not wrap into small keys.
    void pickDistanceKey_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("scale");
        QTest::addColumn<qint64>("key");
        const qint64 far = std::numeric_limits<qint64>::max();
        QTest::newRow("plain") << 0.5 << 10.0 << qint64(5000);
        QTest::newRow("thousandthRounds") << 0.00004 << 10.0 << qint64(0);
        QTest::newRow("beyondInt32") << 1e6 << 1e3 << qint64(1000000000000LL);
        QTest::newRow("infinity") << kInf << 10.0 << far;
        QTest::newRow("nan") << std::nan("") << 10.0 << far;
        QTest::newRow("inside") << -1.0 << 10.0 << far;
        QTest::newRow("overflowsInt64") << 1e300 << 1e10 << far;
    }
    void pickDistanceKey()
    {
        QFETCH(double, distance);
        QFETCH(double, scale);
        QFETCH(qint64, key);
        QCOMPARE(Corva::pickDistanceKey(distance, scale), key);
    }

    void farZoomTolerance()
    {
        QCOMPARE(farZoomPickTolerance(10, 0.01, false), 1000.0);
        QCOMPARE(farZoomPickTolerance(10, 0.01, true), 10.0);
        QCOMPARE(farZoomPickTolerance(10, 5.0, true), 2.0);
    }

    void farDistancesStillOrderAfterNearOnes()
    {
        // At 1e3 px per unit a 3e6-unit distance is 3e12 thousandths: past 32 bits, before 64.
        QHash<int, double> best{{0, 3e6}, {1, 2e6}, {2, kInf}, {3, -1.0}};
        const QList<int> order = orderedPickIndices(best, 1e3);
        QCOMPARE(order.mid(0, 2), (QList<int>{1, 0}));
        QCOMPARE(order.mid(2), (QList<int>{3, 2})); // equal "far" keys: higher index first
    }

    void equalDistancesPutLaterEntityFirst()
    {
        QHash<int, double> best{{4, 0.1}, {7, 0.1000000001}, {2, 0.2}};
        QCOMPARE(orderedPickIndices(best, 10.0), (QList<int>{7, 4, 2}));
    }

    void bestDistanceRule_data()
    {
        QTest::addColumn<QList<double>>("recorded");
        QTest::addColumn<double>("kept");
        QTest::newRow("smallerEdgeWins") << QList<double>{0.5, 0.2, 0.3} << 0.2;
        QTest::newRow("insideNeverReplacesEdge") << QList<double>{0.5, -1.0} << 0.5;
        QTest::newRow("edgeReplacesInside") << QList<double>{-1.0, 0.4} << 0.4;
        QTest::newRow("insideAlone") << QList<double>{-1.0} << -1.0;
    }
    void bestDistanceRule()
    {
        QFETCH(QList<double>, recorded);
        QFETCH(double, kept);
        QHash<int, double> best;
        for (double d : recorded)
            recordPickDistance(best, 3, d);
        QCOMPARE(best.value(3), kept);
    }

    void curveDistances_data()
    {
        QTest::addColumn<LineData>("line");
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<double>("expected"); // −2: no hit recorded
        QTest::newRow("circleEdge") << [] { auto l = arc(5, 0, 360); l.entity_type = "CIRCLE"; return l; }()
                                    << QPointF(5.3, 0) << 0.3;
        QTest::newRow("arcInsideSweep") << arc(5, 0, 90) << QPointF(0, 5.2) << 0.2;
        QTest::newRow("arcOutsideSweepUsesEnds") << arc(5, 0, 90) << QPointF(-5, 0) << -2.0;
        // End below start wraps once: 270 → 450 covers east.
        QTest::newRow("arcWrapsOnce") << arc(5, 270, 90) << QPointF(5.1, 0) << 0.1;
        // At the centre only the two end points count.
        QTest::newRow("arcCentreByEnds") << arc(0.5, 0, 90) << QPointF(0, 0) << 0.5;
        QTest::newRow("fullEllipseByEqualAngles") << ellipse(4, 0, 0.5, 30, 30) << QPointF(0, 2.1) << 0.1;
        QTest::newRow("fullEllipse0to360") << ellipse(4, 0, 0.5) << QPointF(-4.05, 0) << 0.05;
        // A flat ellipse (zero minor axis) and a zero major axis have no outline: skipped.
        QTest::newRow("zeroMinorAxisSkipped") << ellipse(4, 0, 0.0) << QPointF(2, 0) << -2.0;
        QTest::newRow("zeroMajorAxisSkipped") << ellipse(0, 0, 0.5) << QPointF(0, 0) << -2.0;
        QTest::newRow("zeroRadiusCircleAsChain") << [] { auto l = arc(0, 0, 360); l.entity_type = "CIRCLE"; l.vertices.append(vx(4, 0)); return l; }()
                                                 << QPointF(2, 0.3) << 0.3;
    }
    void curveDistances()
    {
        QFETCH(LineData, line);
        QFETCH(QPointF, p);
        QFETCH(double, expected);
        const QHash<int, double> best = pick(line, p, 0.6);
        if (expected == -2.0) {
            QVERIFY(!best.contains(0));
            return;
        }
        QVERIFY(best.contains(0));
        QVERIFY2(std::abs(best.value(0) - expected) < 5e-3, qPrintable(QString::number(best.value(0))));
    }

    void filledPolygonInsideThenEdge()
    {
        LineData sq = chain({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "polygon");
        sq.has_fill = true;
        QCOMPARE(pick(sq, {5, 5}, 0.5).value(0, 99), -1.0);
        const QHash<int, double> near = pick(sq, {5, 9.8}, 0.5);
        QVERIFY(std::abs(near.value(0) - 0.2) < 1e-12);
        sq.has_fill = false;
        QVERIFY(!pick(sq, {5, 5}, 0.5).contains(0));
    }

    void bulgedChainMeasuredOnArc()
    {
        // Half circle of radius 1 from (0,0) to (2,0), bulge 1 (counter-clockwise: below the chord).
        LineData l = chain({{0, 0}, {2, 0}});
        l.vertices[0].bulge = 1.0;
        QVERIFY(std::abs(pick(l, {1, -1.1}, 0.5).value(0) - 0.1) < 1e-9);
        QVERIFY(!pick(l, {1, 0.6}, 0.3).contains(0)); // the chord is no edge
    }

    void pointEntity()
    {
        LineData l = chain({{3, 4}});
        QVERIFY(std::abs(pick(l, {3, 4.25}, 0.3).value(0) - 0.25) < 1e-12);
    }

    void polylineInsideAndEdges()
    {
        PolylineData pl;
        pl.points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
        QVERIFY(polylineClosedByPoints(pl));
        pl.has_fill = true;
        QHash<int, double> best;
        pickPolyline(pl, true, 2, {2, 2}, 0.1, best);
        QCOMPARE(best.value(2), -1.0);
        best.clear();
        pickPolyline(pl, true, 2, {2, 3.95}, 0.1, best);
        QVERIFY(std::abs(best.value(2) - 0.05) < 1e-12);
        best.clear();
        pl.has_fill = false;
        pickPolyline(pl, true, 2, {2, 2}, 0.1, best);
        QVERIFY(best.isEmpty());
    }

    void penWidthTable_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("display");
        QTest::addColumn<double>("px");
        QTest::newRow("off") << 1.0 << false << 1.0;
        QTest::newRow("thin") << 0.1 << true << 1.02;
        QTest::newRow("w025") << 0.25 << true << 1.5;
        QTest::newRow("w030") << 0.30 << true << 3.0;
        QTest::newRow("w100") << 1.0 << true << 11.0;
        QTest::newRow("w200") << 2.0 << true << 15.0;
        QTest::newRow("nan") << std::nan("") << true << 1.02;
    }
    void penWidthTable()
    {
        QFETCH(double, width);
        QFETCH(bool, display);
        QFETCH(double, px);
        QCOMPARE(overlapPenWidthPixels(width, display, 1.0), px);
    }

    void overlapScoring()
    {
        QList<OverlapSelectionCandidate> c;
        const OverlapScoreInputs in{10.0, 0.8, true, 1.0}; // T = 8 px
        // A 1.0 mm line 0.6 units away: 6 px − 11/2 = 0.5 px.
        QVERIFY(addOverlapCandidate(c, in, OverlapSelectionCandidate::BaseGeometry, 0, 0.6, false, 1.0));
        QCOMPARE(c.last().score, 0.5);
        // Never below zero.
        QVERIFY(addOverlapCandidate(c, in, OverlapSelectionCandidate::Polyline, 1, 0.1, false, 1.0));
        QCOMPARE(c.last().score, 0.0);
        // Inside a lot far from its edges: T + 1.
        QVERIFY(addOverlapCandidate(c, in, OverlapSelectionCandidate::Lot, 2, kInf, true, 0.25));
        QCOMPARE(c.last().score, 9.0);
        QVERIFY(!addOverlapCandidate(c, in, OverlapSelectionCandidate::Lot, 3, 5.0, false, 0.25));
        QVERIFY(!addOverlapCandidate(c, in, OverlapSelectionCandidate::Lot, -1, 0.0, false, 0.25));
    }

    void pickMenuRows_data()
    {
        QTest::addColumn<QString>("geometryType");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("badge");
        QTest::newRow("point") << "" << 1 << "3. Punto Base 5 | Capa: 0" << 0;
        QTest::newRow("polygon") << "polygon" << 4 << "3. Polígono Base 5 | Capa: 0" << 2;
        QTest::newRow("polyline") << "" << 3 << "3. Polilínea Base 5 | Capa: 0" << 0;
    }
    void pickMenuRows()
    {
        QFETCH(QString, geometryType);
        QFETCH(int, vertices);
        QFETCH(QString, text);
        QFETCH(int, badge);
        QList<LineData> lines(5);
        for (int i = 0; i < vertices; ++i)
            lines[4].vertices.append(vx(i, 0));
        lines[4].geometry_type = geometryType;
        lines[4].id = QStringLiteral("g4");
        OverlapPickLists lists;
        lists.lines = &lines;
        const OverlapPickItem item = overlapPickItem({OverlapSelectionCandidate::BaseGeometry, 4, 0.0}, 2, lists);
        QCOMPARE(item.text, text);
        QCOMPARE(item.badge, badge);
        QCOMPARE(item.entityId, QStringLiteral("g4"));
    }

    void overlapOrderTypesAndNearest()
    {
        QList<OverlapSelectionCandidate> c{{OverlapSelectionCandidate::BaseGeometry, 5, 1.0},
                                           {OverlapSelectionCandidate::Lot, 2, 1.0},
                                           {OverlapSelectionCandidate::Lot, 1, 9.0},
                                           {OverlapSelectionCandidate::Polyline, 0, 1.4}};
        QList<OverlapSelectionCandidate> all = c;
        orderOverlapCandidates(all, false);
        QCOMPARE(all.at(0).type, OverlapSelectionCandidate::Lot); // equal score: lot before base
        QCOMPARE(all.at(1).type, OverlapSelectionCandidate::BaseGeometry);
        QCOMPARE(all.last().index, 1);
        orderOverlapCandidates(c, true);
        QCOMPARE(c.size(), 3); // the inside hit (9 px) is dropped
    }
};

QTEST_GUILESS_MAIN(TestEntityHit)
#include "tst_entityhit.moc"
