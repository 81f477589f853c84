#include "canvas/drawingcanvas.h"
#include "canvas/text/projecttextlayer.h"
#include "model/entities/textdata.h"

#include <QTest>

#include "common/canvasfixtures.h"

#include <cmath>

using namespace Corva;
using CanvasFixtures::inkPixels;

namespace {

TextData textAt(double x, double y, const QString& content, double height = 2.0)
{
    TextData t;
    t.pos = Vec3{x, y, 0};
    t.content = content;
    t.height = height;
    t.color_hex = QStringLiteral("#c00000");
    return t;
}


} // namespace

class TestProjectTextLayer : public QObject
{
    Q_OBJECT
private slots:
    void bounds()
    {
        TextData t = textAt(10, 20, QStringLiteral("Lote 1"));
        t.attachment_point = 7; // bottom left: the box sits above the insertion point
        const QRectF b = projectTextWorldBounds(t);
        QVERIFY(b.width() > 0 && b.height() > 0);
        QVERIFY(std::abs(b.left() - 10) < 0.5);
        QVERIFY(std::abs(b.top() - 20) < 0.2); // y up: top() is the lowest y
        QVERIFY(b.bottom() > 21.5);
        t.attachment_point = 1; // top left: below it
        QVERIFY(projectTextWorldBounds(t).bottom() <= 20.2);
        // A quarter turn: the text runs north.
        t.attachment_point = 7;
        t.rotation = 90;
        const QRectF r = projectTextWorldBounds(t);
        QVERIFY(r.height() > r.width());
        t.is_visible = false;
        QVERIFY(projectTextWorldBounds(t).isEmpty());
        t.is_visible = true;
        t.content = QStringLiteral("   ");
        QVERIFY(projectTextWorldBounds(t).isEmpty());
    }

    void pass()
    {
        QList<TextData> texts{textAt(0, 0, QStringLiteral("Manzana A")), textAt(500, 0, QStringLiteral("Lejos")),
                              textAt(0, 0, QString())};
        texts[2].content = QStringLiteral("  ");
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setProjectTexts(&texts);
        canvas.setViewState(QPointF(5, 1), 20.0);
        const QImage img = canvas.renderSceneImage(1.0);
        QVERIFY(inkPixels(img) > 50);
        QCOMPARE(canvas.lastProjectTextPassReport().complete, 1);
        QCOMPARE(canvas.queryProjectTextCandidateIndices(QRectF(-5, -5, 20, 10)), QList<int>{0});
        QVERIFY(canvas.projectTextPaddedIndexBounds(2).isEmpty());

        // Below one physical pixel: faint bars (both texts are in view now).
        canvas.setViewState(QPointF(5, 1), 0.25);
        canvas.renderSceneImage(1.0);
        QCOMPARE(canvas.lastProjectTextPassReport().subPixel, 2);
        QCOMPARE(canvas.lastProjectTextPassReport().complete, 0);

        // The active text is never a bar.
        canvas.setActiveProjectTextIndex(0);
        canvas.renderSceneImage(1.0);
        QCOMPARE(canvas.lastProjectTextPassReport().subPixel, 1);
        QCOMPARE(canvas.lastProjectTextPassReport().complete, 1);
    }
};

QTEST_MAIN(TestProjectTextLayer)
#include "tst_projecttextlayer.moc"
