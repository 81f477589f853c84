#include "canvas/drawingcanvas.h"
#include "canvas/text/dxftextlayer.h"

#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

DxfBridge::DxfText textAt(double x, double y, const QString& content, double height = 1.0)
{
    DxfBridge::DxfText t;
    t.position = Vec3{x, y, 0};
    t.text = content;
    t.height = height;
    t.colorAci = 1;
    return t;
}

int inkPixels(const QImage& img)
{
    const QColor bg = img.pixelColor(0, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) != bg;
    return n;
}

} // namespace

class TestDxfTextLayer : public QObject
{
    Q_OBJECT
private slots:
    void entries()
    {
        DxfTextRenderCacheEntry e = dxfTextRenderCacheEntry(textAt(0, 0, QStringLiteral("  \\P\n  ")));
        QVERIFY(e.text.isEmpty());
        QVERIFY(e.indexBounds.isEmpty());

        DxfBridge::DxfText t = textAt(0, 0, QStringLiteral("A\\PB"), 0.0);
        t.widthFactor = 0.05;
        e = dxfTextRenderCacheEntry(t);
        QCOMPARE(e.height, 1.0);
        QCOMPARE(e.widthFactor, 1.0);
        QCOMPARE(e.lines, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(e.anchorShiftY, -0.85); // TEXT on the baseline
        QCOMPARE(e.alignFlags, 33);

        t.entityType = QStringLiteral("MTEXT");
        t.attachment = 5;
        t.widthFactor = 3.0;
        e = dxfTextRenderCacheEntry(t);
        QCOMPARE(e.widthFactor, 1.0); // an MTEXT's width never stretches
        QCOMPARE(e.alignFlags, 36);
        QCOMPARE(e.anchorShiftX, -0.5);
        QCOMPARE(e.anchorShiftY, -0.5);

        DxfBridge::DxfText standard = textAt(0, 0, QStringLiteral("X"));
        standard.styleName = QStringLiteral("Standard");
        DxfBridge::DxfText arial = textAt(0, 0, QStringLiteral("X"));
        arial.fontFamily = QStringLiteral("Arial");
        QCOMPARE(dxfTextRenderCacheEntry(standard).fontFamily, dxfTextRenderCacheEntry(arial).fontFamily);
        QVERIFY(!dxfTextRenderCacheEntry(arial).fontFamily.isEmpty());
    }

    void pixmapsFollowZoomAndTheme()
    {
        QList<DxfBridge::DxfText> texts{textAt(0, 0, QStringLiteral("Lote 12")), textAt(1000, 0, QStringLiteral("Lejos"))};
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setDxfTexts(&texts);
        canvas.setViewState(QPointF(0, 0), 20.0);
        const QImage a = canvas.renderSceneImage(1.0);
        QVERIFY(inkPixels(a) > 20);
        QCOMPARE(canvas.dxfTextLayer().pixmapCount(), 1);
        const qint64 key = canvas.dxfTextRenderCacheEntry(0)->pixmap.cacheKey();
        canvas.renderSceneImage(1.0);
        QCOMPARE(canvas.dxfTextRenderCacheEntry(0)->pixmap.cacheKey(), key); // reused at the same zoom

        // Look at the far text: the pixmap of the near one (made at another zoom) is freed.
        canvas.setViewState(QPointF(1000, 0), 25.0);
        canvas.renderSceneImage(1.0);
        QVERIFY(canvas.dxfTextRenderCacheEntry(0)->pixmap.isNull());
        QCOMPARE(canvas.dxfTextLayer().pixmapCount(), 1);

        // Another pixel ratio renders it again at that ratio.
        canvas.setViewState(QPointF(1000, 0), 25.0);
        canvas.renderSceneImage(2.0);
        QCOMPARE(canvas.dxfTextRenderCacheEntry(1)->pixmap.devicePixelRatio(), 2.0);

        // 5 px high: laid out at 8 px and scaled down, never a pixmap.
        canvas.setViewState(QPointF(0, 0), 5.0);
        const QImage small = canvas.renderSceneImage(1.0);
        QVERIFY(inkPixels(small) > 0);
        QVERIFY(canvas.dxfTextRenderCacheEntry(0)->pixmap.isNull());

        // Theme change: another colour.
        canvas.setViewState(QPointF(0, 0), 20.0);
        canvas.invalidateDxfTextPixmapsForThemeChange();
        QCOMPARE(canvas.dxfTextLayer().pixmapCount(), 0);
        canvas.setCanvasTheme(DrawingCanvas::Dark);
        const QImage dark = canvas.renderSceneImage(1.0);
        QVERIFY(inkPixels(dark) > 20);
        QCOMPARE(canvas.dxfTextRenderCacheEntry(0)->pixmapTheme, 1);
    }

    void pixmapCountIsBounded()
    {
        QList<DxfBridge::DxfText> texts;
        for (int i = 0; i < 2501; ++i)
            texts.append(textAt(0, 0, QStringLiteral("T%1").arg(i)));
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setDxfTexts(&texts);
        canvas.setViewState(QPointF(0, 0), 12.0);
        canvas.renderSceneImage(1.0);
        QCOMPARE(canvas.dxfTextLayer().pixmapCount(), 2000);
    }

    // Long texts at a large zoom make big pixmaps; their pixel bytes stay within the limit.
    void pixmapBytesAreBounded()
    {
        QList<DxfBridge::DxfText> texts;
        QStringList rows;
        for (int r = 0; r < 40; ++r)
            rows.append(QString(90, QLatin1Char('W')));
        for (int i = 0; i < 8; ++i)
            texts.append(textAt(0, 0, rows.join(QLatin1String("\\P")) + QString::number(i)));
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setDxfTexts(&texts);
        canvas.setViewState(QPointF(0, 0), 24.0);
        canvas.renderSceneImage(1.0);
        QVERIFY(canvas.dxfTextLayer().pixmapCount() > 0);
        QVERIFY(canvas.dxfTextLayer().pixmapBytes() <= DxfTextLayer::kPixmapByteLimit);
        QVERIFY(canvas.dxfTextLayer().pixmapCount() < 8);
    }
};

QTEST_MAIN(TestDxfTextLayer)
#include "tst_dxftextlayer.moc"
