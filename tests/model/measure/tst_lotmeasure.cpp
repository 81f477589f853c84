#include "geo/injectedmeasure.h"
#include "model/lot/linderopathids.h"
#include "model/lot/lot.h"

#include <QtTest>

using Corva::Lot;
using Corva::Vertex;

namespace {

Lot makeLot(const QList<QPointF>& pts)
{
    QList<Vertex> ring;
    for (int i = 0; i < pts.size(); ++i) {
        Vertex v;
        v.pos = {pts[i].x(), pts[i].y(), 0.0};
        v.id = QStringLiteral("P%1").arg(i + 1);
        ring.append(v);
    }
    Lot lot;
    lot.setVertices(ring);
    return lot;
}

// Stands in for a geodesic measure: every side three times its planar length.
double tripled(const Vertex& a, const Vertex& b)
{
    return 3.0 * a.segmentLengthTo(b);
}

} // namespace

// Reported lengths follow the measure state in force when the caller passes no function.
class TestLotMeasure : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Corva::InjectedMeasure::set({}, {}); }
    void tableUsesMeasureState_data();
    void tableUsesMeasureState();
    void linderoUsesMeasureState();
    void linderoPathComparesMeasuredLengths();
};

void TestLotMeasure::tableUsesMeasureState_data()
{
    QTest::addColumn<bool>("publish");
    QTest::addColumn<bool>("explicitFunction");
    QTest::addColumn<QString>("distance");
    QTest::newRow("planarWhenNothingPublished") << false << false << "10.00";
    QTest::newRow("publishedMeasure") << true << false << "30.00";
    QTest::newRow("argumentWins") << true << true << "20.00";
}

void TestLotMeasure::tableUsesMeasureState()
{
    QFETCH(bool, publish);
    QFETCH(bool, explicitFunction);
    QFETCH(QString, distance);
    if (publish)
        Corva::InjectedMeasure::set(tripled, {});
    const Corva::SegmentLengthFunction twice = [](const Vertex& a, const Vertex& b) {
        return 2.0 * a.segmentLengthTo(b);
    };
    const Lot lot = makeLot({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto rows =
        lot.generateCDTData(2, 2, 0, false, QString(), false,
                            explicitFunction ? twice : Corva::SegmentLengthFunction{});
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].distance, distance);
}

void TestLotMeasure::linderoUsesMeasureState()
{
    Corva::InjectedMeasure::set(tripled, {});
    const Lot lot = makeLot({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto info = lot.buildLinderoInfo("P1", "P3", "A", 2);
    QVERIFY(info.has_value());
    QCOMPARE(info->distancia, 60.0);
}

void TestLotMeasure::linderoPathComparesMeasuredLengths()
{
    // P1→P3 is 40 in ring order and about 51.62 the other way (planar); measured tripled the
    // stored 120 is nearest the ring-order path, the stored 154.8 nearest the other.
    Corva::InjectedMeasure::set(tripled, {});
    const Lot lot = makeLot({{0, 0}, {30, 0}, {30, 10}, {0, 20}});
    Corva::LinderoInfo l;
    l.start_id = "P1";
    l.end_id = "P3";
    l.tramos = 2;
    l.distancia = 120.0;
    QCOMPARE(Corva::linderoPathIds(lot, l), (QStringList{"P1", "P2", "P3"}));
    l.distancia = 154.8;
    QCOMPARE(Corva::linderoPathIds(lot, l), (QStringList{"P3", "P4", "P1"}));
    // Planar, 51.6 would be the nearer; measured it is nearer the ring-order path.
    l.distancia = 51.6;
    QCOMPARE(Corva::linderoPathIds(lot, l), (QStringList{"P1", "P2", "P3"}));
}

QTEST_GUILESS_MAIN(TestLotMeasure)
#include "tst_lotmeasure.moc"
