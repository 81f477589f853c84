#include "canvas/drawingcanvas.h"
#include "canvas/entities/baseliveedit.h"
#include "model/entities/dxfhatch.h"
#include "model/entities/linedata.h"

#include <QJsonArray>
#include <QTest>

#include "common/canvasfixtures.h"

using namespace Corva;
using CanvasFixtures::inkPixels;
const auto lineOf = CanvasFixtures::lineThrough;

namespace {


QList<Vertex> verticesOf(const QList<QPointF>& pts)
{
    return lineOf(pts).vertices;
}

} // namespace

class TestBaseLiveEdit : public QObject
{
    Q_OBJECT
private slots:
    void editedRecord()
    {
        LineData arc = lineOf({{0, 0}});
        arc.entity_type = QStringLiteral("ARC");
        arc.radius = 1;
        BaseLiveEdit edit;
        edit.arcEdit = true;
        edit.arcCentre = QPointF(5, 6);
        edit.arcRadius = 3;
        edit.arcStart = 10;
        edit.arcEnd = 80;
        const LineData e = liveEditedBaseGeometry(arc, edit);
        QCOMPARE(e.vertices.first().pos.x, 5.0);
        QCOMPARE(e.radius, 3.0);
        QCOMPARE(e.end_angle, 80.0);

        // A HATCH entity's hatch data follows its first vertex; a filled polygon's does not move.
        LineData hatch = lineOf({{0, 0}, {10, 0}, {10, 10}});
        hatch.entity_type = QStringLiteral("HATCH");
        hatch.hatch = QJsonObject{{QStringLiteral("paths"), QJsonArray{}}, {QStringLiteral("pattern"), QStringLiteral("SOLID")}};
        BaseLiveEdit move;
        move.vertices = verticesOf({{3, 4}, {13, 4}, {13, 14}});
        QVERIFY(liveEditedBaseGeometry(hatch, move).hatch != hatch.hatch);
        hatch.entity_type = QStringLiteral("LWPOLYLINE");
        QCOMPARE(liveEditedBaseGeometry(hatch, move).hatch, hatch.hatch);
    }

    void draggedGeometryPaintedAtItsPreview()
    {
        // A vertex dragged far from where the stored geometry lies (outside the view).
        QList<LineData> lines{lineOf({{500, 500}, {510, 500}})};
        DrawingCanvas canvas;
        canvas.resize(200, 200);
        canvas.setBaseGeometries(&lines);
        canvas.setViewState(QPointF(0, 0), 5.0);
        const QImage before = canvas.renderSceneImage(1.0);
        QCOMPARE(inkPixels(before), 0);
        BaseLiveEdit edit;
        edit.vertices = verticesOf({{-10, 0}, {10, 0}});
        canvas.setActiveBaseGeometryIndex(0);
        canvas.setBaseGeometryLiveEdit(0, edit);
        const QImage during = canvas.renderSceneImage(1.0);
        QVERIFY(inkPixels(during) > 50);
        QVERIFY(!canvas.lastBasePassReport().parallel);
        canvas.clearBaseGeometryLiveEdits();
        QCOMPARE(inkPixels(canvas.renderSceneImage(1.0)), 0);
    }

    void singleVertexDragIsAPoint()
    {
        QList<LineData> lines{lineOf({{0, 0}})};
        DrawingCanvas canvas;
        canvas.resize(200, 200);
        canvas.setBaseGeometries(&lines);
        canvas.setViewState(QPointF(0, 0), 10.0);
        BaseLiveEdit edit;
        edit.vertices = verticesOf({{5, 5}});
        canvas.setBaseGeometryLiveEdit(0, edit);
        const QImage img = canvas.renderSceneImage(1.0);
        const QPointF s = canvas.worldToScreen(QPointF(5, 5));
        QVERIFY(img.pixelColor(int(s.x()), int(s.y())) != QColor(Qt::white));
        const QPointF o = canvas.worldToScreen(QPointF(0, 0));
        QCOMPARE(img.pixelColor(int(o.x()), int(o.y())), QColor(Qt::white));
    }
};

QTEST_MAIN(TestBaseLiveEdit)
#include "tst_baseliveedit.moc"
