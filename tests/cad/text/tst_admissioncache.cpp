#include "cad/text/admissioncache.h"
#include "cad/text/cadfontservices.h"
#include "cad/text/layouttextpreparation.h"

#include <QGuiApplication>
#include <QTest>

#include <memory>

using Corva::AdmissionCache;
using Cache = AdmissionCache<int, std::shared_ptr<int>>;

namespace {

std::shared_ptr<int> value(int v) { return std::make_shared<int>(v); }

void recordTimes(Cache& c, int key, int times)
{
    for (int i = 0; i < times; ++i)
        c.record(key);
}

} // namespace

class TestAdmissionCache : public QObject
{
    Q_OBJECT

private slots:
    void refusesBadCosts_data()
    {
        QTest::addColumn<int>("cost");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -3;
        QTest::newRow("aboveCapacity") << 11;
    }
    void refusesBadCosts()
    {
        QFETCH(int, cost);
        Cache c(10);
        auto v = value(1);
        std::weak_ptr<int> watch = v;
        QVERIFY(!c.insert(1, std::move(v), cost));
        QVERIFY(watch.expired()); // the refused value is destroyed
        QCOMPARE(c.size(), 0);
    }

    void firstInsertIsAdmitted()
    {
        Cache c(10);
        QVERIFY(c.insert(1, value(1), 10));
        QCOMPARE(c.totalCost(), 10);
        QVERIFY(c.object(1));
        QCOMPARE(*(*c.object(1)), 1);
    }

    void tieRefuses()
    {
        Cache c(10);
        QVERIFY(c.insert(1, value(1), 10));
        QVERIFY(!c.insert(2, value(2), 5)); // both never seen: equal estimates
        QVERIFY(c.contains(1));
        recordTimes(c, 2, 1);
        QVERIFY(c.insert(2, value(2), 5)); // now more frequent than the resident
        QVERIFY(!c.contains(1));
        QCOMPARE(c.totalCost(), 5);
    }

    void walkNeedsEveryDisplacedEntryLower()
    {
        Cache c(10);
        QVERIFY(c.insert(1, value(1), 4));
        QVERIFY(c.insert(2, value(2), 4));
        recordTimes(c, 1, 1);
        recordTimes(c, 2, 1);
        recordTimes(c, 3, 3);
        QVERIFY(c.insert(3, value(3), 9));
        QCOMPARE(c.size(), 1);
        QCOMPARE(c.totalCost(), 9);

        Cache d(10);
        QVERIFY(d.insert(1, value(1), 4));
        QVERIFY(d.insert(2, value(2), 4)); // front; 1 is the least recently used
        recordTimes(d, 1, 1);
        recordTimes(d, 2, 5);
        recordTimes(d, 3, 3);
        QVERIFY(!d.insert(3, value(3), 9)); // 2 is as frequent or more: the walk stops there
        QCOMPARE(d.size(), 2);
    }

    void recencyOrderOfEviction()
    {
        Cache c(10);
        QVERIFY(c.insert(1, value(1), 5));
        QVERIFY(c.insert(2, value(2), 5));
        QVERIFY(c.object(1)); // 1 becomes most recent, 2 the oldest
        recordTimes(c, 3, 5);
        QVERIFY(c.insert(3, value(3), 5));
        QVERIFY(c.contains(1));
        QVERIFY(!c.contains(2));
        c.removeOldest();
        QVERIFY(!c.contains(1));
        QVERIFY(c.remove(3));
        QVERIFY(!c.remove(3));
        QCOMPARE(c.totalCost(), 0);
    }

    void countersAge()
    {
        Cache c(10);
        recordTimes(c, 7, 300);
        recordTimes(c, 8, 1);
        QCOMPARE(c.estimate(7), 255);
        QCOMPARE(c.estimate(8), 1);
        recordTimes(c, 9, 16384 - 301 - 1);
        QCOMPARE(c.estimate(7), 255);
        recordTimes(c, 9, 1); // the 16384th record halves every counter first
        QCOMPARE(c.estimate(7), 127);
        QCOMPARE(c.estimate(8), 0);
        c.clear();
        QCOMPARE(c.estimate(7), 0);
        QCOMPARE(c.recordCount(), quint64(0));
    }

    void refusedReinsertionLeavesKeyAbsent()
    {
        Cache c(10);
        QVERIFY(c.insert(1, value(1), 5));
        QVERIFY(c.insert(2, value(2), 5));
        recordTimes(c, 2, 3);
        QVERIFY(!c.insert(1, value(11), 10));
        QVERIFY(!c.contains(1));
        QVERIFY(c.contains(2));
    }

    void preparedGlyphs()
    {
        using namespace Corva::LayoutTextPreparation;
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(20);
        const Corva::CadFont font(f);
        GlyphCache& cache = glyphCache();
        const PreparedGlyphPtr a = preparedGlyph(font, QStringLiteral("Lote"));
        QVERIFY(!a->path.isEmpty());
        QCOMPARE(a->bounds, a->path.boundingRect());
        QVERIFY(a->bounds.top() < 0); // above the baseline
        QCOMPARE(preparedGlyph(font, QStringLiteral("Lote")).get(), a.get());
        QVERIFY(preparedGlyph(font, QStringLiteral("   "))->path.isEmpty());
        const qsizetype before = cache.cache.size();
        preparedGlyph(font, QStringLiteral("   "));
        QCOMPARE(cache.cache.size(), before); // empty paths are never cached
        preparedGlyph(font, QString(512, QLatin1Char('x')));
        QCOMPARE(cache.cache.size(), before + 1);
        preparedGlyph(font, QString(513, QLatin1Char('x')));
        QCOMPARE(cache.cache.size(), before + 1);
        Corva::CadFontServices::fontsChanged();
        const PreparedGlyphPtr b = preparedGlyph(font, QStringLiteral("Lote"));
        QVERIFY(b.get() != a.get());
        QCOMPARE(cache.cache.size(), 1);
        QCOMPARE(cache.cache.recordCount(), quint64(1));
    }
};

QTEST_MAIN(TestAdmissionCache)
#include "tst_admissioncache.moc"
