// Smoke test of the OpenGL path: run under xvfb-run with the xcb platform (Mesa llvmpipe), the
// canvas gets a context, reads its renderer once and paints frames from its scene image.

#include "canvas/drawingcanvas.h"
#include "model/lot/lot.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QTest>

using namespace Corva;

class TestDrawingCanvasGl : public QObject
{
    Q_OBJECT

private slots:
    void paintsThroughOpenGl()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs a display with OpenGL (run under xvfb-run)");
        DrawingCanvas canvas;
        canvas.resize(480, 360);
        QList<Lot> lots;
        Lot lot;
        for (const QPointF& p : {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)}) {
            Vertex v;
            v.pos = Vec3{p.x(), p.y(), 0.0};
            lot.vertices.append(v);
        }
        lots.append(lot);
        canvas.setLots(&lots, 0);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        QTRY_VERIFY(canvas.sceneRebuildCount() >= 1);
        QVERIFY(canvas.context());
        QVERIFY(!canvas.runtimeInfo().renderer.isEmpty());
        QVERIFY(canvas.runtimeInfo().description.startsWith(QStringLiteral("QPainter sobre QOpenGLWidget")));
        // The frame shows the scene: the grabbed framebuffer has the lot's ink.
        const QImage frame = canvas.grabFramebuffer();
        QVERIFY(!frame.isNull());
        int ink = 0;
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                ink += QColor(rgb.pixel(x, y)) != QColor(255, 255, 255);
        QVERIFY(ink > 100);
        // An overlay refresh reuses the image.
        const int rebuilds = canvas.sceneRebuildCount();
        canvas.requestOverlayRefresh();
        QTest::qWait(50);
        QCOMPARE(canvas.sceneRebuildCount(), rebuilds);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDrawingCanvasGl t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_drawingcanvasgl.moc"
