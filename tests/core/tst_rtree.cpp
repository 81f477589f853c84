#include "core/rtree.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

using Tree = Corva::RTree<int, double, 2, double, 8, 4>;

namespace {

struct Box
{
    double min[2];
    double max[2];
};

bool meets(const Box& a, const Box& b)
{
    return a.min[0] <= b.max[0] && b.min[0] <= a.max[0] && a.min[1] <= b.max[1]
        && b.min[1] <= a.max[1];
}

bool finiteBox(const Box& b)
{
    return std::isfinite(b.min[0]) && std::isfinite(b.min[1]) && std::isfinite(b.max[0])
        && std::isfinite(b.max[1]);
}

std::multiset<int> search(const Tree& tree, const Box& query)
{
    std::multiset<int> found;
    const int count = tree.Search(query.min, query.max, [&](int id) {
        found.insert(id);
        return true;
    });
    if (count != int(found.size()))
        found.insert(-1);
    return found;
}

std::multiset<int> bruteForce(const std::map<int, Box>& live, const Box& query)
{
    std::multiset<int> found;
    for (const auto& [id, box] : live) {
        if (finiteBox(box) && meets(box, query))
            found.insert(id);
    }
    return found;
}

} // namespace

class TestRTree : public QObject
{
    Q_OBJECT

private slots:
    // Random inserts and removals (points, segments, boxes, some non-finite) against a
    // brute-force list: every query must answer the same set, and the tree stay well formed.
    void matchesBruteForce_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("operations");
        QTest::newRow("small") << 1u << 300;
        QTest::newRow("medium") << 7u << 3000;
        QTest::newRow("large") << 20261218u << 12000;
    }
    void matchesBruteForce()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, operations);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> coord(-1000.0, 1000.0);
        std::uniform_real_distribution<double> extent(0.0, 50.0);
        std::uniform_int_distribution<int> shape(0, 9);
        std::uniform_int_distribution<int> action(0, 9);
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();

        Tree tree;
        std::map<int, Box> live;
        int nextId = 0;
        const auto randomBox = [&]() {
            Box b;
            b.min[0] = coord(rng);
            b.min[1] = coord(rng);
            b.max[0] = b.min[0];
            b.max[1] = b.min[1];
            switch (shape(rng)) {
            case 0: // a point
                break;
            case 1: // horizontal segment
                b.max[0] += extent(rng);
                break;
            case 2: // vertical segment
                b.max[1] += extent(rng);
                break;
            case 3: // non-finite
                b.max[0] = (rng() % 2) ? inf : nan;
                break;
            default:
                b.max[0] += extent(rng);
                b.max[1] += extent(rng);
                break;
            }
            return b;
        };
        for (int step = 0; step < operations; ++step) {
            if (action(rng) < 6 || live.empty()) {
                const Box b = randomBox();
                tree.Insert(b.min, b.max, nextId);
                live[nextId++] = b;
            } else {
                auto it = live.begin();
                std::advance(it, rng() % live.size());
                QVERIFY(tree.Remove(it->second.min, it->second.max, it->first));
                live.erase(it);
            }
            QCOMPARE(tree.size(), int(live.size()));
            if (step % 50 == 0) {
                QVERIFY(tree.isValid());
                for (int q = 0; q < 10; ++q) {
                    Box query = randomBox();
                    if (!finiteBox(query))
                        query.max[0] = query.min[0] + 100.0;
                    QCOMPARE(search(tree, query), bruteForce(live, query));
                }
            }
        }
        QVERIFY(tree.isValid());
        // Removing everything leaves an empty, valid tree.
        for (const auto& [id, box] : live)
            QVERIFY(tree.Remove(box.min, box.max, id));
        QCOMPARE(tree.size(), 0);
        QVERIFY(tree.isValid());
        const Box everything{{-1e9, -1e9}, {1e9, 1e9}};
        QVERIFY(search(tree, everything).empty());
    }

    void boundaryContactCounts()
    {
        Tree tree;
        const double a[2] = {0, 0};
        const double b[2] = {1, 1};
        tree.Insert(a, b, 1);
        const double p[2] = {1, 1};
        QCOMPARE(tree.Search(p, p, [](int) { return true; }), 1);
        const double q[2] = {1.0000001, 1};
        QCOMPARE(tree.Search(q, q, [](int) { return true; }), 0);
    }

    void nonFiniteKeptAside()
    {
        Tree tree;
        const double a[2] = {0, 0};
        const double b[2] = {std::numeric_limits<double>::infinity(), 1};
        tree.Insert(a, b, 5);
        QCOMPARE(tree.size(), 1);
        QCOMPARE(tree.nonFiniteCount(), 1);
        const double lo[2] = {-1e300, -1e300};
        const double hi[2] = {1e300, 1e300};
        QCOMPARE(tree.Search(lo, hi, [](int) { return true; }), 0);
        // A non-finite query finds nothing either.
        QCOMPARE(tree.Search(a, b, [](int) { return true; }), 0);
        QVERIFY(!tree.Remove(a, b, 6));
        QVERIFY(tree.Remove(a, b, 5));
        QCOMPARE(tree.size(), 0);
    }

    void searchStopsWhenAsked()
    {
        Tree tree;
        for (int i = 0; i < 100; ++i) {
            const double p[2] = {double(i), 0};
            tree.Insert(p, p, i);
        }
        int calls = 0;
        const double lo[2] = {-1, -1};
        const double hi[2] = {200, 1};
        tree.Search(lo, hi, [&](int) { return ++calls < 3; });
        QCOMPARE(calls, 3);
    }

    void removeOfAbsentEntry()
    {
        Tree tree;
        const double p[2] = {1, 1};
        tree.Insert(p, p, 1);
        const double far[2] = {50, 50};
        QVERIFY(!tree.Remove(far, far, 1)); // the box must meet the entry's
        QVERIFY(!tree.Remove(p, p, 2));
        QCOMPARE(tree.size(), 1);
        tree.RemoveAll();
        QCOMPARE(tree.size(), 0);
        QVERIFY(tree.isValid());
    }
};

QTEST_GUILESS_MAIN(TestRTree)
#include "tst_rtree.moc"
