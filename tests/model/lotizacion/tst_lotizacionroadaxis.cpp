#include "model/lotizacion/lotizacionring.h"
#include "model/lotizacion/lotizacionroadaxis.h"

#include <QJsonArray>
#include <QtTest>

using namespace Corva;

namespace {

QList<Vec3> line(std::initializer_list<double> xs)
{
    QList<Vec3> out;
    for (double x : xs)
        out.append(Vec3{x, 0, 0});
    return out;
}

QJsonArray pointsJson(const QList<Vec3>& points)
{
    QJsonArray a;
    for (const Vec3& p : points)
        a.append(QJsonArray{p.x, p.y, p.z});
    return a;
}

} // namespace

class TestLotizacionRoadAxis : public QObject
{
    Q_OBJECT

private slots:
    void widthIsClamped_data()
    {
        QTest::addColumn<QJsonValue>("width");
        QTest::addColumn<double>("expected");
        QTest::newRow("zero") << QJsonValue(0) << 0.1;
        QTest::newRow("huge") << QJsonValue(900) << 500.0;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 6.0;
        QTest::newRow("text") << QJsonValue("12") << 6.0;
    }
    void widthIsClamped()
    {
        QFETCH(QJsonValue, width);
        QFETCH(double, expected);
        QJsonObject o;
        if (!width.isUndefined())
            o.insert("width", width);
        QCOMPARE(LotizacionRoadAxis::fromJson(o).width, expected);
    }

    void readerRepairsLists()
    {
        const QJsonObject o{
            {"width", 7},
            {"points", QJsonArray{QJsonArray{0, 0, 1}, QJsonArray{1, 2}, QJsonArray{5}, "x",
                                  QJsonArray{1 + 1e-8, 2}, QJsonArray{3, 0, 0},
                                  QJsonArray{4, 0, 0}}},
            {"vertex_widths", QJsonArray{3, 1000}},
            {"bulges", QJsonArray{0.5, 3}},
            {"bank_fits",
             QJsonArray{QJsonArray{QJsonArray{0, 0}, QJsonArray{1, 0}, QJsonArray{0, 1},
                                   QJsonArray{1, 1}},
                        QJsonArray{QJsonArray{0, 0}, QJsonArray{1, 0}, QJsonArray{0, 1}},
                        QJsonArray{QJsonArray{0, 0}, QJsonArray{0, 1e-7}, QJsonArray{0, 1},
                                   QJsonArray{1, 1}}}}};
        const LotizacionRoadAxis a = LotizacionRoadAxis::fromJson(o);
        // [5] and "x" are skipped, the point 1e-8 from its predecessor is one with it.
        QCOMPARE(a.points.size(), 4);
        QCOMPARE(a.points.at(1), (Vec3{1, 2, 0}));
        QCOMPARE(a.vertexWidths, (QList<double>{3, 500, 7, 7}));
        QCOMPARE(a.bulges, (QList<double>{0.5, 1, 0, 0}));
        QCOMPARE(a.bankFits.size(), 1);
        QCOMPARE(a.bankFits.at(0).fittedEdge, QLineF(0, 1, 1, 1));
    }

    void widthsOfAnAxisWithoutPointsStayEmpty()
    {
        const QJsonObject o{{"points", QJsonArray{"a"}}, {"vertex_widths", QJsonArray{3, 4}}};
        QVERIFY(LotizacionRoadAxis::fromJson(o).vertexWidths.isEmpty());
    }

    void optionalKeysAndRoundTrip()
    {
        LotizacionRoadAxis a;
        a.points = line({0, 10, 20});
        a.bulges = {0, 0, 0};
        QJsonObject o = a.toJson();
        QVERIFY(!o.contains("bulges"));
        QVERIFY(!o.contains("bank_fits"));
        QVERIFY(!o.contains("auto_key"));
        QVERIFY(!o.contains("smooth"));
        QVERIFY(o.contains("vertex_widths"));

        a.id = "e1";
        a.bulges = {0, 0.2, 0};
        a.smooth = true;
        a.gridGuide = true;
        a.fixedEnd = true;
        a.autoKey = "L1g2.3";
        a.vertexWidths = {6, 7, 8};
        a.bankFits.append({QLineF(0, 1, 5, 1), QLineF(0, 2, 5, 2)});
        o = a.toJson();
        QCOMPARE(o.value("bulges").toArray().size(), 3);
        const LotizacionRoadAxis b = LotizacionRoadAxis::fromJson(o);
        QCOMPARE(b.toJson(), o);
        QVERIFY(b.isCurved());
    }

    void isCurved()
    {
        LotizacionRoadAxis a;
        a.points = line({0, 10});
        a.smooth = true;
        QVERIFY(!a.isCurved()); // a spline needs more than two points
        a.points = line({0, 10, 20});
        QVERIFY(a.isCurved());
        a.smooth = false;
        a.bulges = {1e-10};
        QVERIFY(!a.isCurved());
    }

    void previewReader()
    {
        const QJsonObject o{
            {"polygon", pointsJson({Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{0, 0, 0}})},
            {"bulges", QJsonArray{0, 0, 0, 0}},
            {"width", -3}};
        const LotizacionRoadPreview p = LotizacionRoadPreview::fromJson(o);
        QCOMPARE(p.polygon.size(), 3);
        QVERIFY(p.bulges.isEmpty()); // four bulges for three points
        QCOMPARE(p.width, 0.1);
        QCOMPARE(p.ownerIndex, -1);
        QVERIFY(!p.toJson().contains("owner_index"));
        LotizacionRoadPreview q = p;
        q.ownerIndex = 0;
        q.id = "ochavo";
        QCOMPARE(LotizacionRoadPreview::fromJson(q.toJson()).ownerIndex, 0);
    }

    void moveVertex_data()
    {
        QTest::addColumn<QList<Vec3>>("points");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("index");
        QTest::addColumn<Vec3>("position");
        QTest::addColumn<QList<Vec3>>("expected");
        const QList<Vec3> four = line({0, 10, 20, 30});
        QTest::newRow("passesOneVertex") << four << false << 0 << Vec3{15, 0, 0}
                                         << QList<Vec3>{{15, 0, 0}, {20, 0, 0}, {30, 0, 0}};
        QTest::newRow("landsOnVertex") << four << false << 0 << Vec3{20, 0, 0}
                                       << QList<Vec3>{{20, 0, 0}, {30, 0, 0}};
        QTest::newRow("shortMove") << four << false << 0 << Vec3{5, 0, 0}
                                   << QList<Vec3>{{5, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
        QTest::newRow("lastEnd") << four << false << 3 << Vec3{5, 0, 0}
                                 << QList<Vec3>{{0, 0, 0}, {5, 0, 0}};
        QTest::newRow("interior") << four << false << 1 << Vec3{10, 5, 1}
                                  << QList<Vec3>{{0, 0, 0}, {10, 5, 1}, {20, 0, 0}, {30, 0, 0}};
        QTest::newRow("smoothKeepsVertices")
            << four << true << 0 << Vec3{25, 0, 0}
            << QList<Vec3>{{25, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
        QTest::newRow("outOfRange") << four << false << 4 << Vec3{1, 1, 1} << four;
        QTest::newRow("negative") << four << false << -1 << Vec3{1, 1, 1} << four;
        QTest::newRow("onePoint") << line({3}) << false << 0 << Vec3{1, 1, 1} << line({3});
    }
    void moveVertex()
    {
        QFETCH(QList<Vec3>, points);
        QFETCH(bool, smooth);
        QFETCH(int, index);
        QFETCH(Vec3, position);
        QFETCH(QList<Vec3>, expected);
        LotizacionRoadAxis a;
        a.points = points;
        a.smooth = smooth;
        a.moveVertex(index, position);
        QCOMPARE(a.points, expected);
    }

    void moveEndDropsParallelLists()
    {
        LotizacionRoadAxis a;
        a.points = line({0, 10, 20, 30});
        a.vertexWidths = {1, 2, 3, 4};
        a.bulges = {0, 0, 0};
        a.moveVertex(0, Vec3{20, 0, 0});
        QCOMPARE(a.vertexWidths, (QList<double>{3, 4}));
        QCOMPARE(a.bulges, (QList<double>{0, 0, 0})); // not one per point: kept as it was
        QVERIFY(a.fixedStart);
        QVERIFY(!a.fixedEnd);
    }

    void tinyMoveStillFixesTheEnd()
    {
        LotizacionRoadAxis a;
        a.points = line({0, 10});
        a.moveVertex(1, Vec3{10 + 1e-9, 0, 0});
        QVERIFY(a.fixedEnd);
    }

    // An end dragged onto (or across every vertex up to) the other end would leave an axis of
    // one place; the move is refused and the axis stays usable.
    void moveNeverCollapsesTheAxis_data()
    {
        QTest::addColumn<QList<Vec3>>("points");
        QTest::addColumn<int>("index");
        QTest::addColumn<Vec3>("position");
        QTest::newRow("twoPointsStartOntoEnd") << line({0, 10}) << 0 << Vec3{10, 0, 0};
        QTest::newRow("threePointsStartOntoEnd") << line({0, 10, 20}) << 0 << Vec3{20, 0, 0};
        QTest::newRow("fourPointsEndOntoStart") << line({0, 10, 20, 30}) << 3 << Vec3{0, 0, 0};
    }
    void moveNeverCollapsesTheAxis()
    {
        QFETCH(QList<Vec3>, points);
        QFETCH(int, index);
        QFETCH(Vec3, position);
        LotizacionRoadAxis a;
        a.points = points;
        a.moveVertex(index, position);
        QCOMPARE(a.points, points);
        QVERIFY(!a.fixedStart && !a.fixedEnd);
    }

    void bankLine()
    {
        LotizacionRoadAxis a;
        a.points = {Vec3{10, 10, 0}, Vec3{10, 20, 0}, Vec3{10, 30, 0}};
        const QLineF frame(2, 1, 4, -1);
        const QLineF world = a.bankLine(frame, true);
        // Along north, left is west.
        QCOMPARE(world.p1(), QPointF(9, 12));
        QCOMPARE(world.p2(), QPointF(11, 14));
        QCOMPARE(a.bankLine(world, false), frame);
        a.points = {Vec3{0, 0, 0}, Vec3{5, 0, 0}, Vec3{0, 0, 0}};
        QCOMPARE(a.bankLine(QLineF(1, 0, 1, 1), true), QLineF(1, 0, 1, 1)); // first to second
        a.points = {Vec3{0, 0, 0}, Vec3{0, 0, 0}};
        QVERIFY(a.bankLine(frame, true).isNull());
    }

    void normalizeRing()
    {
        const QList<Vec3> r = lotizacionNormalizeRing(
            {Vec3{0, 0, 0}, Vec3{0, 0, 5}, Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{1e-10, 0, 0}});
        QCOMPARE(r, (QList<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
        QCOMPARE(lotizacionNormalizeRing({Vec3{2, 2, 0}, Vec3{2, 2, 0}}).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLotizacionRoadAxis)
#include "tst_lotizacionroadaxis.moc"
