#include "canvas/lots/lotspatialcache.h"
#include "model/lot/lot.h"

#include <QTest>

#include <algorithm>

using namespace Corva;

namespace {

Lot lotFrom(const QList<QPointF>& pts, double firstBulge = 0.0)
{
    Lot lot;
    for (const QPointF& p : pts) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0.0};
        lot.vertices.append(v);
    }
    if (!lot.vertices.isEmpty())
        lot.vertices[0].bulge = firstBulge;
    return lot;
}

} // namespace

class TestLotSpatialCache : public QObject
{
    Q_OBJECT

private slots:
    void entryOfBulgedLot()
    {
        // Bottom side bulges down to y = −5.
        const Lot lot = lotFrom({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1.0);
        const LotSpatialCacheEntry e = lotSpatialCacheEntry(lot);
        QVERIFY(std::abs(e.bounds.top() + 5.0) < 1e-9);
        QCOMPARE(e.vertexMean, QPointF(5, 5));
        QVERIFY(e.outline.size() > 4);
        QVERIFY(e.bounds.contains(e.interiorPoint));
    }

    void emptyLotStaysZero()
    {
        const LotSpatialCacheEntry e = lotSpatialCacheEntry(Lot{});
        QVERIFY(e.bounds.isNull());
        QVERIFY(e.outline.isEmpty());
    }

    // The index agrees with a brute-force scan of the bounds for many lots and queries.
    void queryMatchesBruteForce()
    {
        QList<Lot> lots;
        for (int i = 0; i < 500; ++i) {
            const double x = (i * 37) % 211, y = (i * 53) % 197, w = 1 + i % 7, h = 1 + i % 5;
            lots.append(lotFrom({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}));
        }
        LotSpatialCache cache;
        cache.rebuildIfNeeded(&lots);
        for (int q = 0; q < 50; ++q) {
            const QRectF r((q * 17) % 200, (q * 29) % 190, 3 + q % 11, 2 + q % 13);
            QList<int> expected;
            for (int i = 0; i < lots.size(); ++i) {
                const QRectF& b = cache.entries()[i].bounds;
                if (b.left() <= r.right() && r.left() <= b.right() && b.top() <= r.bottom() && r.top() <= b.bottom())
                    expected.append(i);
            }
            QList<int> got = cache.query(r);
            std::sort(got.begin(), got.end());
            QCOMPARE(got, expected);
        }
    }

    void queryFindsTouchingLotsOnly()
    {
        QList<Lot> lots{lotFrom({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), Lot{},
                        lotFrom({{100, 100}, {110, 100}, {110, 110}}),
                        lotFrom({{10, 0}, {20, 0}, {20, 10}, {10, 10}})};
        LotSpatialCache cache;
        QVERIFY(cache.dirty());
        QVERIFY(cache.query(QRectF(0, 0, 1, 1)).isEmpty()); // not built yet
        cache.rebuildIfNeeded(&lots);
        QVERIFY(!cache.dirty());
        QCOMPARE(cache.entries().size(), 4);
        QCOMPARE(cache.query(QRectF(-5, -5, 10, 10)), QList<int>{0});
        QList<int> touching = cache.query(QRectF(10, 5, 0, 0)); // shared edge touches both
        std::sort(touching.begin(), touching.end());
        QCOMPARE(touching, (QList<int>{0, 3}));
        // A lot of one vertex is a zero-size box, found by a rectangle touching that point.
        QList<Lot> single{lotFrom({{5, 5}})};
        LotSpatialCache point;
        point.rebuildIfNeeded(&single);
        QCOMPARE(point.query(QRectF(5, 5, 1, 1)), QList<int>{0});
        QCOMPARE(point.query(QRectF(5.1, 5.1, 1, 1)), QList<int>{});
        QVERIFY(point.entry(1) == nullptr);
        QVERIFY(point.entry(-1) == nullptr);
        QCOMPARE(cache.query(QRectF(30, 30, 10, 10)), QList<int>{});
        // A stale cache is rebuilt only after markDirty.
        lots.removeLast();
        cache.rebuildIfNeeded(&lots);
        QCOMPARE(cache.entries().size(), 4);
        cache.markDirty();
        cache.rebuildIfNeeded(&lots);
        QCOMPARE(cache.entries().size(), 3);
        cache.markDirty();
        cache.rebuildIfNeeded(nullptr);
        QVERIFY(cache.query(QRectF(-1e9, -1e9, 2e9, 2e9)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLotSpatialCache)
#include "tst_lotspatialcache.moc"
