#include "canvas/lots/sharedvertexlabels.h"
#include "model/lot/lot.h"

#include "../common/canvasfixtures.h"

#include <QTest>

#include <limits>

using namespace Corva;

class TestSharedVertexLabels : public QObject
{
    Q_OBJECT

private slots:
    void gridMatchesWithinTolerance()
    {
        SharedVertexGrid grid;
        QCOMPARE(grid.find(QPointF(0, 0)), -1);
        grid.insert(4, QPointF(1, 1));
        grid.insert(2, QPointF(1.000004, 1));
        grid.insert(9, QPointF(std::numeric_limits<double>::quiet_NaN(), 0));
        QCOMPARE(grid.find(QPointF(1.00001, 1)), 2);  // both within 1e-5: smallest id
        QCOMPARE(grid.find(QPointF(1.000012, 1)), 2);
        QCOMPARE(grid.find(QPointF(1.000025, 1)), -1);
        QCOMPARE(grid.find(QPointF(std::numeric_limits<double>::infinity(), 1)), -1);
    }

    void adjacentLotsShareNumbers()
    {
        QList<Lot> lots{CanvasFixtures::squareLot(0, 0, 10), CanvasFixtures::squareLot(10, 0, 10),
                        CanvasFixtures::squareLot(20.00001, 0, 10), CanvasFixtures::squareLot(30.00003, 0, 10)};
        const SharedVertexLabelNumbering n = computeSharedVertexNumbering(lots, QStringLiteral("V"), false);
        QCOMPARE(n.numbers[0], (QList<int>{1, 2, 3, 4}));
        // The second lot's left corners (10,0) and (10,10) are the first lot's 2 and 3.
        QCOMPARE(n.numbers[1], (QList<int>{2, 5, 6, 3}));
        // 0.00001 away reuses the number, 0.00002 away gets a new one.
        QCOMPARE(n.numbers[2][0], 5);
        QVERIFY(n.numbers[3][0] != n.numbers[2][1]);
        QCOMPARE(n.entries.value(5).label, QStringLiteral("V5"));
        // Outer corner shared by two lots: points away from both (down).
        const QPointF d = n.entries.value(2).outwardDirection;
        QVERIFY(std::abs(d.x()) < 1e-9 && std::abs(d.y() + 1.0) < 1e-9);
        // A corner of one lot only has no direction from the cache.
        QCOMPARE(n.entries.value(1).outwardDirection, QPointF());
    }

    void straightBoundaryCancels()
    {
        // Two lots share the edge x = 10 and both carry a vertex in its middle: the edges
        // through that vertex cancel in pairs and it keeps no direction.
        auto ring = [](const QList<QPointF>& pts) {
            Lot lot;
            for (const QPointF& p : pts) {
                Vertex v;
                v.pos = Vec3{p.x(), p.y(), 0};
                lot.vertices.append(v);
            }
            return lot;
        };
        QList<Lot> lots{ring({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}),
                        ring({{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 5}})};
        const SharedVertexLabelNumbering n = computeSharedVertexNumbering(lots, QStringLiteral("P"), false);
        QCOMPARE(n.numbers[1][4], 3);
        QCOMPARE(n.entries.value(3).outwardDirection, QPointF());
    }

    void exportListsEachNumberOnce()
    {
        QList<Lot> lots{CanvasFixtures::squareLot(0, 0, 10), CanvasFixtures::squareLot(10, 0, 10),
                        CanvasFixtures::squareLot(0, 10, 10)};
        const SharedVertexLabelNumbering n = computeSharedVertexNumbering(lots, QStringLiteral("P"), false);
        const auto list = sharedVertexNumberPositions(lots, n);
        QSet<int> numbers;
        for (const auto& e : list) {
            QVERIFY(!numbers.contains(e.second));
            numbers.insert(e.second);
        }
        // (10,10) is shared by all three lots and listed once, at the first lot's vertex.
        int count = 0;
        for (const auto& e : list)
            if (e.first == QPointF(10, 10))
                ++count;
        QCOMPARE(count, 1);
        QCOMPARE(list.size(), 8);
    }

    void cacheIsEmptyWhenHidden()
    {
        QList<Lot> lots{CanvasFixtures::squareLot(0, 0, 10)};
        SharedVertexLabelCache cache;
        cache.rebuildIfNeeded(&lots, false, QStringLiteral("P"), false);
        QVERIFY(!cache.dirty());
        QVERIFY(cache.numbering().entries.isEmpty());
        cache.markDirty();
        cache.rebuildIfNeeded(&lots, true, QStringLiteral("P"), true);
        QCOMPARE(cache.numbering().entries.value(1).label, QStringLiteral("A"));
    }
};

QTEST_GUILESS_MAIN(TestSharedVertexLabels)
#include "tst_sharedvertexlabels.moc"
