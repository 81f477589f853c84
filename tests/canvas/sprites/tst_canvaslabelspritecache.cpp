#include "canvas/canvaslabelspritecache.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

using Corva::CanvasLabelSpriteCache;

namespace {

QPainterPath labelPath(const QFont& font, const QString& text)
{
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    return path;
}

} // namespace

class TestCanvasLabelSpriteCache : public QObject
{
    Q_OBJECT

    QFont font{QStringLiteral("DejaVu Sans"), 12};

private slots:
    void identicalLabelsShareOneSprite()
    {
        QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        CanvasLabelSpriteCache cache;
        cache.beginFrame(false, true, QSizeF(200, 100), 1.0, 7);
        QCOMPARE(cache.fontGeneration(), quint64(7));
        QPainter p(&img);
        p.translate(20, 50);
        const QPainterPath path = labelPath(font, QStringLiteral("P12"));
        QVERIFY(cache.fill(p, path, Qt::blue, font, QStringLiteral("P12")));
        QVERIFY(cache.fill(p, path, Qt::blue, font, QStringLiteral("P12")));
        QCOMPARE(cache.built(), quint64(1));
        QCOMPARE(cache.hits(), quint64(1));
        QCOMPARE(cache.exactBuilt(), quint64(1));
        // One device pixel further: another sprite.
        p.translate(1, 0);
        QVERIFY(cache.fill(p, path, Qt::blue, font, QStringLiteral("P12")));
        QCOMPARE(cache.built(), quint64(2));
        p.end();
        QVERIFY(cache.bytesUsed() > 0);
        cache.endFrame(false);
        QVERIFY(!cache.hasScratch());
    }

    void spriteEqualsPaintingInPlace()
    {
        QImage direct(160, 60, QImage::Format_ARGB32_Premultiplied);
        direct.fill(Qt::white);
        QImage sprited = direct;
        const QPainterPath path = labelPath(font, QStringLiteral("Lote 15"));
        {
            QPainter p(&direct);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            p.translate(10, 40);
            p.fillPath(path, QColor(0, 0, 165));
        }
        CanvasLabelSpriteCache cache;
        cache.beginFrame(false, true, QSizeF(160, 60), 1.0, 0);
        {
            QPainter p(&sprited);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            p.translate(10, 40);
            QVERIFY(cache.fill(p, path, QColor(0, 0, 165), font, QStringLiteral("Lote 15")));
        }
        // Sprites are composited over the background: equal up to rounding of the blend.
        int worst = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb a = direct.pixel(x, y), b = sprited.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
    }

    void clippedToBandRefused()
    {
        QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
        CanvasLabelSpriteCache cache;
        cache.beginFrame(false, true, QSizeF(200, 100), 1.0, 0);
        QPainter p(&img);
        p.setClipRect(QRect(0, 0, 200, 40));
        p.translate(20, 30);
        QVERIFY(!cache.fill(p, labelPath(font, QStringLiteral("A")), Qt::black, font, QStringLiteral("A")));
        // A clip covering the whole frame is accepted.
        p.resetTransform();
        p.setClipRect(QRect(0, 0, 200, 100));
        p.translate(20, 50);
        QVERIFY(cache.fill(p, labelPath(font, QStringLiteral("A")), Qt::black, font, QStringLiteral("A")));
        // Shear and partial opacity are refused.
        p.setOpacity(0.5);
        QVERIFY(!cache.fill(p, labelPath(font, QStringLiteral("B")), Qt::black, font, QStringLiteral("B")));
        p.setOpacity(1.0);
        p.shear(0.3, 0);
        QVERIFY(!cache.fill(p, labelPath(font, QStringLiteral("B")), Qt::black, font, QStringLiteral("B")));
    }

    void unusedSpritesRetiredWhenReusable()
    {
        QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
        CanvasLabelSpriteCache cache;
        const QPainterPath a = labelPath(font, QStringLiteral("A"));
        const QPainterPath b = labelPath(font, QStringLiteral("B"));
        cache.beginFrame(false, true, QSizeF(200, 100), 1.0, 0);
        {
            QPainter p(&img);
            p.translate(20, 50);
            cache.fill(p, a, Qt::black, font, QStringLiteral("A"));
            cache.fill(p, b, Qt::black, font, QStringLiteral("B"));
        }
        cache.endFrame(false);
        QCOMPARE(cache.spriteCount(), 2);
        cache.beginFrame(true, true, QSizeF(200, 100), 1.0, 0);
        {
            QPainter p(&img);
            p.translate(20, 50);
            cache.fill(p, a, Qt::black, font, QStringLiteral("A"));
        }
        cache.endFrame(true);
        QCOMPARE(cache.spriteCount(), 1);
        QCOMPARE(cache.hits(), quint64(1));
        // A view change (not reusable) drops everything.
        cache.beginFrame(false, true, QSizeF(200, 100), 1.0, 0);
        QCOMPARE(cache.spriteCount(), 0);
        QCOMPARE(cache.bytesUsed(), qint64(0));
    }
};

QTEST_MAIN(TestCanvasLabelSpriteCache)
#include "tst_canvaslabelspritecache.moc"
