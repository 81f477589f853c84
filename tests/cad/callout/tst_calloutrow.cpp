#include "cad/kit/callout/calloutrow.h"
#include "cad/text/cadfontservices.h"
#include "cad/text/lotlabelfont.h"

#include <QGuiApplication>
#include <QTest>
#include <QSemaphore>
#include <QThread>

#include <cmath>

using namespace Corva;
using namespace Corva::LotCentralCallout;

class TstCalloutRow : public QObject
{
    Q_OBJECT

private slots:
    void rowDefaults();
    void pathCentredAndScaled();
    void heightsShareOneOutline();
    void rowFamilyLeavesScopeAlone();
    void emptyTextEmptyPath();
    void generationEmptiesCache();
    void cachesShareOneProcessBudget();
};

void TstCalloutRow::rowDefaults()
{
    const Row r;
    QCOMPARE(r.height, 1.2);
    QVERIFY(!r.color.isValid());
    QCOMPARE(r.aci, 256);
    QCOMPARE(r.sourceIndex, -1);
    QVERIFY(!r.hasAngle);
}

void TstCalloutRow::pathCentredAndScaled()
{
    Row r;
    r.text = QStringLiteral("HHH");
    r.height = 2.0;
    r.position = QPointF(100, 50);
    const QRectF b = centeredTextPath(r, 0).boundingRect();
    QVERIFY(std::abs(b.center().x() - 100) < 1e-6);
    QVERIFY(std::abs(b.center().y() - 50) < 1e-6);
    // Capitals without descenders: the ink is the cap height tall.
    QVERIFY(std::abs(b.height() - 2.0) < 0.05);
    const QRectF turned = centeredTextPath(r, 90).boundingRect();
    QVERIFY(std::abs(turned.width() - b.height()) < 1e-6);
    QVERIFY(std::abs(turned.height() - b.width()) < 1e-6);
}

void TstCalloutRow::heightsShareOneOutline()
{
    TextOutlineCache& cache = textOutlineCache();
    Row a;
    a.text = QStringLiteral("Lote 17");
    Row b = a;
    b.height = 5;
    centeredTextPath(a, 0);
    const auto misses = cache.misses;
    const auto hits = cache.hits;
    centeredTextPath(b, 0);
    QCOMPARE(cache.misses, misses);
    QCOMPARE(cache.hits, hits + 1);
}

void TstCalloutRow::rowFamilyLeavesScopeAlone()
{
    const LotLabelFontScope scope(QStringLiteral("DejaVu Sans"));
    Row r;
    r.text = QStringLiteral("Mz A");
    r.fontFamily = QStringLiteral("Liberation Serif");
    centeredTextPath(r, 0);
    QCOMPARE(lotLabelFontFamilySlot(), QStringLiteral("DejaVu Sans"));
}

void TstCalloutRow::emptyTextEmptyPath()
{
    Row r;
    QVERIFY(centeredTextPath(r, 0).isEmpty());
}

void TstCalloutRow::generationEmptiesCache()
{
    Row r;
    r.text = QStringLiteral("Área: 120.00 m²");
    centeredTextPath(r, 0);
    QVERIFY(textOutlineCache().size() > 0);
    CadFontServices::fontsChanged();
    const auto misses = textOutlineCache().misses;
    centeredTextPath(r, 0);
    QCOMPARE(textOutlineCache().misses, misses + 1);
    QCOMPARE(textOutlineCache().size(), 1);
}

void TstCalloutRow::cachesShareOneProcessBudget()
{
    const qint64 base = TextOutlineCache::processCost();
    const qint64 limit = TextOutlineCache::kProcessLimit;
    qint64 afterFirst = -1;
    qint64 afterSecond = -1;
    qsizetype secondSize = -1;
    // A first thread holds most of the budget while a second one tries to add more.
    QThread* holder = nullptr;
    QSemaphore filled;
    QSemaphore release;
    holder = QThread::create([&] {
        textOutlineCache().insert(QStringLiteral("big"), CenteredTextOutline(), limit - base - 1000);
        afterFirst = TextOutlineCache::processCost();
        filled.release();
        release.acquire();
    });
    holder->start();
    filled.acquire();
    QThread* other = QThread::create([&] {
        TextOutlineCache& c = textOutlineCache();
        c.insert(QStringLiteral("a"), CenteredTextOutline(), 600);
        c.insert(QStringLiteral("b"), CenteredTextOutline(), 600);
        afterSecond = TextOutlineCache::processCost();
        secondSize = c.size();
    });
    other->start();
    other->wait();
    delete other;
    release.release();
    holder->wait();
    delete holder;
    QCOMPARE(afterFirst, limit - 1000);
    // The second thread evicted its own older outline to stay within the budget.
    QVERIFY(afterSecond <= limit);
    QCOMPARE(secondSize, 1);
    // Threads give their share back when they end.
    QTRY_COMPARE_WITH_TIMEOUT(TextOutlineCache::processCost(), base, 5000);
}

QTEST_MAIN(TstCalloutRow)
#include "tst_calloutrow.moc"
