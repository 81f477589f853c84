#include "canvas/stroke/capsulestrokeraster.h"
#include "canvas/stroke/softscenestroke.h"
#include "cad/text/lotlabeltextmetrics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

using namespace Corva;

namespace {

QImage blankImage(double dpr = 1.0, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(int(60 * dpr), int(40 * dpr), format);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    return image;
}

QPen pen(double width, bool cosmetic, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(QColor(0, 0, 0), width, style);
    p.setCosmetic(cosmetic);
    return p;
}

int darkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qRed(image.pixel(x, y)) < 250)
                ++n;
    return n;
}

QPainterPath horizontalPath(double y)
{
    QPainterPath path;
    path.moveTo(5, y);
    path.lineTo(55, y);
    return path;
}

// Keeps the thread's raster clip hint as it was.
struct HintGuard
{
    RasterClipHint saved = rasterClipHint();
    ~HintGuard() { rasterClipHint() = saved; }
};

} // namespace

class TestSoftSceneStroke : public QObject
{
    Q_OBJECT

private slots:
    void init() { QCOMPARE(SoftSceneStroke::frameDepth().load(), 0); }

    // Which painter states the rasteriser takes, and that a refusal draws nothing.
    void applicability_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("soft");
        QTest::newRow("cosmetic1.02") << "cosmetic1.02" << true;
        QTest::newRow("cosmetic1.0") << "cosmetic1.0" << false;
        QTest::newRow("cosmetic3.0") << "cosmetic3.0" << false;
        QTest::newRow("scaled0.6x2") << "scaled0.6x2" << true;
        QTest::newRow("dashed") << "dashed" << false;
        QTest::newRow("brush") << "brush" << false;
        QTest::newRow("opacity") << "opacity" << false;
        QTest::newRow("rotated") << "rotated" << false;
        QTest::newRow("noAntialiasing") << "noAntialiasing" << false;
        QTest::newRow("sourceComposition") << "sourceComposition" << false;
        QTest::newRow("rgb888Image") << "rgb888Image" << false;
        QTest::newRow("rgb32Image") << "rgb32Image" << true;
        QTest::newRow("noFrame") << "noFrame" << false;
        QTest::newRow("suppressed") << "suppressed" << false;
        QTest::newRow("clipWithoutHint") << "clipWithoutHint" << false;
    }
    void applicability()
    {
        QFETCH(QString, setup);
        QFETCH(bool, soft);
        QImage image = blankImage(1.0, setup == "rgb888Image"  ? QImage::Format_RGB888
                                       : setup == "rgb32Image" ? QImage::Format_RGB32
                                                               : QImage::Format_ARGB32_Premultiplied);
        const QImage before = image.copy();
        SoftSceneStroke::FrameScope frame(setup != "noFrame");
        SoftSceneStroke::SuppressScope suppress(setup == "suppressed");
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, setup != "noAntialiasing");
        p.setPen(pen(setup == "cosmetic1.0" ? 1.0 : setup == "cosmetic3.0" ? 3.0 : 1.02, true));
        if (setup == "scaled0.6x2") {
            p.scale(2, 2);
            p.setPen(pen(0.6, false));
        }
        if (setup == "dashed")
            p.setPen(pen(1.5, true, Qt::DashLine));
        if (setup == "brush")
            p.setBrush(Qt::red);
        if (setup == "opacity")
            p.setOpacity(0.5);
        if (setup == "rotated")
            p.rotate(10);
        if (setup == "sourceComposition")
            p.setCompositionMode(QPainter::CompositionMode_Source);
        if (setup == "clipWithoutHint")
            p.setClipRect(QRect(0, 0, 30, 40));
        const quint64 count = SoftSceneStroke::strokeCount().load();
        QCOMPARE(SoftSceneStroke::tryStrokePath(p, horizontalPath(10)), soft);
        p.end();
        QCOMPARE(SoftSceneStroke::strokeCount().load() - count, quint64(soft ? 1 : 0));
        if (soft)
            QVERIFY(darkPixels(image, image.rect()) > 50);
        else
            QCOMPARE(image, before);
    }

    // With the painter clipped to two exposed strips after a pan, the stroke lands in each
    // strip once and nowhere else.
    void clipStrips()
    {
        HintGuard guard;
        QImage image = blankImage();
        SoftSceneStroke::FrameScope frame;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(1.5, true));
        QRegion strips = QRegion(0, 0, 60, 8) + QRegion(0, 30, 60, 10);
        p.setClipRegion(strips);
        rasterClipHint().device = &image;
        rasterClipHint().rects = {QRectF(0, 0, 60, 8), QRectF(0, 30, 60, 10)};
        const QPointF vertical[] = {QPointF(20, 2), QPointF(20, 38)};
        QVERIFY(SoftSceneStroke::tryStrokePolyline(p, vertical, 2, false));
        p.end();
        QVERIFY(darkPixels(image, QRect(0, 0, 60, 8)) >= 8);
        QVERIFY(darkPixels(image, QRect(0, 30, 60, 10)) >= 8);
        QCOMPARE(darkPixels(image, QRect(0, 8, 60, 22)), 0);
    }

    // A clip whose edges fall between device pixels cannot be honoured exactly: refused.
    void fractionalClipRefused()
    {
        HintGuard guard;
        QImage image = blankImage();
        SoftSceneStroke::FrameScope frame;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(1.5, true));
        p.setClipRect(QRectF(0, 0, 30.5, 40));
        rasterClipHint().device = &image;
        rasterClipHint().rects = {QRectF(image.rect())};
        QVERIFY(!SoftSceneStroke::tryStrokePath(p, horizontalPath(10)));
    }

    // Two subpaths are two polylines: where they cross, a half-transparent pen is blended twice.
    void subpathsStrokedSeparately()
    {
        QImage image = blankImage();
        SoftSceneStroke::FrameScope frame;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 0, 100), 2.0));
        QPainterPath path = horizontalPath(20);
        path.moveTo(30, 5);
        path.lineTo(30, 35);
        const quint64 count = SoftSceneStroke::strokeCount().load();
        QVERIFY(SoftSceneStroke::tryStrokePath(p, path));
        p.end();
        QCOMPARE(SoftSceneStroke::strokeCount().load() - count, quint64(2));
        QVERIFY(qRed(image.pixel(30, 19)) < qRed(image.pixel(15, 19)));
    }

    // Curves are flattened by Qt and stroked in device pixels: a circle of radius 12 inks a ring.
    void curvedPath()
    {
        QImage image = blankImage(2.0);
        SoftSceneStroke::FrameScope frame;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(1.2, true));
        QPainterPath circle;
        circle.addEllipse(QPointF(30, 20), 12, 12);
        QVERIFY(SoftSceneStroke::tryStrokePath(p, circle));
        p.end();
        QVERIFY(qRed(image.pixel(60 + 24, 40)) < 128);        // on the ring (device pixels)
        QCOMPARE(qRed(image.pixel(60, 40)), 255);             // the centre stays blank
    }

    // Running out of memory for the stroke's buffers must not lose the line: the soft stroke
    // refuses without drawing, and drawPath strokes the line with QPainter instead.
    void allocationFailureFallsBackToQPainter()
    {
        QImage image = blankImage();
        const QImage before = image.copy();
        SoftSceneStroke::FrameScope frame;
        SoftSceneStroke::releaseThreadScratch();
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(1.5, true));
        CapsuleStrokeRaster::setForcedAllocationFailuresForTests(1);
        QVERIFY(!SoftSceneStroke::tryStrokePath(p, horizontalPath(10)));
        CapsuleStrokeRaster::setForcedAllocationFailuresForTests(0);
        p.end();
        QCOMPARE(image, before);

        QImage drawn = blankImage();
        SoftSceneStroke::releaseThreadScratch();
        QPainter q(&drawn);
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(pen(1.5, true));
        CapsuleStrokeRaster::setForcedAllocationFailuresForTests(1);
        SoftSceneStroke::drawPath(q, horizontalPath(10));
        CapsuleStrokeRaster::setForcedAllocationFailuresForTests(0);
        q.end();
        QVERIFY(darkPixels(drawn, QRect(5, 8, 50, 4)) >= 50);
    }

    void releaseThreadScratchFreesBuffers()
    {
        QImage image = blankImage();
        SoftSceneStroke::FrameScope frame;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(1.5, true));
        QVERIFY(SoftSceneStroke::tryStrokePath(p, horizontalPath(10)));
        p.end();
        CapsuleStrokeRaster::Target& t = SoftSceneStroke::detail::threadTarget();
        QVERIFY(t.cellCapacity > 0);
        SoftSceneStroke::releaseThreadScratch();
        QCOMPARE(t.cellCapacity, std::size_t(0));
        QCOMPARE(t.spreadCapacity, std::size_t(0));
        QCOMPARE(t.input.capacity(), std::size_t(0));
    }
};

QTEST_MAIN(TestSoftSceneStroke)
#include "tst_softscenestroke.moc"
