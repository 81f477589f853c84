#include "canvas/canvaspaintpool.h"

#include <QPainter>
#include <QTest>
#include <QThreadPool>

#include <system_error>

using namespace Corva;

class TestCanvasPaintPool : public QObject
{
    Q_OBJECT

private slots:
    void poolSize_data()
    {
        QTest::addColumn<int>("ideal");
        QTest::addColumn<int>("threads");
        QTest::newRow("one") << 1 << 2;
        QTest::newRow("four") << 4 << 4;
        QTest::newRow("sixteen") << 16 << 8;
    }
    void poolSize()
    {
        QFETCH(int, ideal);
        QFETCH(int, threads);
        QCOMPARE(canvasPaintPoolThreadCount(ideal), threads);
    }

    void poolIsSharedAndNeverExpires()
    {
        QThreadPool* a = canvasPaintPool();
        QCOMPARE(a, canvasPaintPool());
        QCOMPARE(a->expiryTimeout(), -1);
        QVERIFY(a->maxThreadCount() >= 2 && a->maxThreadCount() <= 8);
    }

    void forcedFailuresAreConsumedOnce()
    {
        setForcedPaintThreadFailures(-3);
        QCOMPARE(forcedPaintThreadFailures(), 0);
        setForcedPaintThreadFailures(2);
        int thrown = 0;
        for (int i = 0; i < 4; ++i) {
            try {
                throwIfPaintThreadFailureForced();
            } catch (const std::system_error& e) {
                QCOMPARE(e.code(), std::make_error_code(std::errc::resource_unavailable_try_again));
                ++thrown;
            }
        }
        QCOMPARE(thrown, 2);
        QCOMPARE(forcedPaintThreadFailures(), 0);
        const auto before = paintThreadFallbackCount();
        notePaintThreadFallback();
        QCOMPARE(paintThreadFallbackCount(), before + 1);
    }

    void inkFraction()
    {
        QImage img(100, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        QCOMPARE(sceneInkFraction(img, QRectF(0, 0, 100, 100), Qt::white), 0.0);
        {
            QPainter p(&img);
            p.fillRect(QRect(0, 0, 100, 10), Qt::black);
        }
        QCOMPARE(sceneInkFraction(img, QRectF(0, 0, 100, 100), Qt::white), 0.1);
        QCOMPARE(sceneInkFraction(img, QRectF(0, 0, 0, 10), Qt::white), 0.0);
        QCOMPARE(sceneInkFraction(QImage(), QRectF(0, 0, 10, 10), Qt::white), 0.0);
        // At ratio 2 the rectangle is in logical pixels and every second pixel is sampled.
        img.setDevicePixelRatio(2.0);
        QCOMPARE(sceneInkFraction(img, QRectF(0, 0, 50, 50), Qt::white), 0.1);
    }

    void backdropClipsToImage()
    {
        QImage img(100, 80, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setDevicePixelRatio(2.0);
        const QImage part = sceneBackdrop(img, QRect(40, 30, 40, 40));
        QCOMPARE(part.size(), QSize(20, 20)); // device pixels 80..99 × 60..79
        QCOMPARE(part.devicePixelRatio(), 2.0);
        QVERIFY(sceneBackdrop(img, QRect(60, 60, 5, 5)).isNull());
        QVERIFY(sceneBackdrop(img, QRect()).isNull());
    }
};

QTEST_GUILESS_MAIN(TestCanvasPaintPool)
#include "tst_canvaspaintpool.moc"
