#include "canvas/drawingcanvas.h"
#include "canvas/points/surveypointpass.h"
#include "model/entities/supportpointcallout.h"
#include "model/entities/surveypoint.h"

#include "../common/canvasfixtures.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Corva;
using CanvasFixtures::inkPixels;

namespace {

SurveyPoint point(const QString& id, double x, double y, const QString& name, const QString& description = {})
{
    SurveyPoint p;
    p.uuid = id;
    p.nombre = name;
    p.descripcion = description;
    p.pos = Vec3{x, y, 0};
    return p;
}

} // namespace

class TestSurveyPointPass : public QObject
{
    Q_OBJECT

private slots:
    void metricsScaleWithZoomButSlotsDoNot()
    {
        const SurveyLabelMetrics a = surveyLabelMetrics(QStringLiteral("P12"), 1.0, 0.5, 20.0);
        const SurveyLabelMetrics b = surveyLabelMetrics(QStringLiteral("P12"), 1.0, 0.5, 40.0);
        QCOMPARE(a.fontScale, 1.0);
        QVERIFY(std::abs(a.boxSizeWorld.width() - b.boxSizeWorld.width()) < 0.2 * a.boxSizeWorld.width());
        QVERIFY(a.gap > 0.5 + 0.35);
        // Below 8 px the font is built at 8 px and scaled down.
        const SurveyLabelMetrics small = surveyLabelMetrics(QStringLiteral("P12"), 1.0, 0.5, 2.0);
        QVERIFY(std::abs(small.fontScale - 2.4 / 8.0) < 1e-12);
    }

    void groupsLabelsAndSignals()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<SurveyPoint> pts{point("a", 0, 0, "1", "BM"), point("b", 0.05, 0, "2", "BM"), point("c", 30, 0, "3", "BM")};
        pts[2].label_slot = 4;
        QSignalSpy slotSpy(&canvas, &DrawingCanvas::surveyPointLabelSlotsAssigned);
        QSignalSpy groupSlots(&canvas, &DrawingCanvas::surveyPointLabelGroupSlotsAssigned);
        canvas.setSurveyPoints(&pts);
        canvas.setViewState(QPointF(15, 0), 8.0);
        const QImage img = canvas.renderSceneImage(1.0);
        QVERIFY(inkPixels(img, QColor(255, 255, 255)) > 20);
        QCOMPARE(canvas.surveyPointGroups().size(), 2);
        QCOMPARE(canvas.surveyPointGroups()[0].labelText.endsWith(QStringLiteral(" (2)")), true);
        QCOMPARE(canvas.surveyPointGroups()[1].labelSlot, 4);
        QCOMPARE(slotSpy.count(), 1);
        QCOMPARE(groupSlots.count(), 1);
        // The pick finds the nearest point; the label under the cursor names its group.
        QCOMPARE(canvas.hitTestSurveyPoint(QPointF(29.9, 0), 0.5), 2);
        const QList<QRectF> boxes = canvas.surveyPointLabelWorldRects(canvas.viewScale());
        QCOMPARE(boxes.size(), 2);
        QPointF centre;
        QCOMPARE(canvas.hitTestSurveyPointLabel(canvas.worldToScreen(boxes[1].center()), &centre), 2);
        QCOMPARE(centre, boxes[1].center());
        // A dragged label leaves the scene and is drawn by the overlay at the drag position.
        const QImage withLabel = canvas.renderSceneImage(1.0);
        canvas.setSurveyLabelDrag(true, 2, QPointF(20, 5));
        const QImage withoutLabel = canvas.renderSceneImage(1.0);
        QVERIFY(inkPixels(withoutLabel, QColor(255, 255, 255)) < inkPixels(withLabel, QColor(255, 255, 255)));
        QImage overlay(400, 300, QImage::Format_ARGB32_Premultiplied);
        overlay.fill(Qt::white);
        {
            QPainter p(&overlay);
            canvas.drawSurveyLabelDragOverlay(p);
        }
        const QPointF at = canvas.worldToScreen(QPointF(20, 5));
        QVERIFY(inkPixels(overlay.copy(QRect(at.toPoint() - QPoint(30, 15), QSize(60, 30))), QColor(255, 255, 255)) > 10);
        canvas.setSurveyLabelDrag(false, -1, {});
        // Zooming changes no slot and announces nothing new.
        canvas.zoomIn();
        canvas.renderSceneImage(1.0);
        QCOMPARE(slotSpy.count(), 1);
    }

    void supportPointCallouts()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<SupportPointCallout> callouts(1);
        callouts[0].point = Vec3{0, 0, 50};
        callouts[0].label_pos = Vec3{10, 5, 0};
        canvas.setSupportPointCallouts(&callouts);
        canvas.setViewState(QPointF(5, 2), 10.0);
        QVERIFY(inkPixels(canvas.renderSceneImage(1.0), QColor(255, 255, 255)) > 50);
        const QRectF bounds = canvas.supportPointCalloutWorldBounds(0);
        QVERIFY(bounds.contains(QPointF(10, 5)) && bounds.contains(QPointF(0, 0)));
        QVERIFY(canvas.supportPointCalloutWorldBounds(3).isNull());
        QCOMPARE(canvas.hitTestSupportPointCallout(QPointF(10, 5)), 0);
        QCOMPARE(canvas.hitTestSupportPointCallout(QPointF(0.2, 0.1)), 0);
        QCOMPARE(canvas.hitTestSupportPointCallout(QPointF(-20, -20)), -1);
        int index = 7;
        QCOMPARE(canvas.hitTestSupportPointGrip(QPointF(0, 0), &index), 0); // not selected
        QCOMPARE(index, -1);
        // Dragging the point over a survey point takes its elevation; over nothing it keeps
        // the callout's own.
        QList<SurveyPoint> pts{point("a", 3, 3, "1")};
        pts[0].pos.z = 12.5;
        canvas.setSurveyPoints(&pts);
        QCOMPARE(canvas.supportPointElevationAt(QPointF(3.1, 3), 0.5, 50.0), 12.5);
        QCOMPARE(canvas.supportPointElevationAt(QPointF(8, 8), 0.5, 50.0), 50.0);
        // Selected: grips; hovering the box grip fills it; a grip drag moves the callout.
        canvas.selectionState().supportPointCallouts = {0};
        QCOMPARE(canvas.hitTestSupportPointGrip(QPointF(0, 0), &index), 1);
        QCOMPARE(index, 0);
        QCOMPARE(canvas.hitTestSupportPointGrip(QPointF(10, 5)), 2);
        canvas.update();
        const QImage selected = canvas.renderSceneImage(1.0);
        canvas.setSupportPointCalloutHover(0, 2);
        const QImage hovered = canvas.renderSceneImage(1.0);
        QVERIFY(hovered != selected);
        canvas.setSupportPointGripDrag(true, 0, 2, QPointF(-10, -5));
        const QImage dragged = canvas.renderSceneImage(1.0);
        QVERIFY(dragged != hovered);
        canvas.setSupportPointGripDrag(false, -1, 0, {});
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestSurveyPointPass t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_surveypointpass.moc"
