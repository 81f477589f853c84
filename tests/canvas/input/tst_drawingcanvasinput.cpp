#include "canvas/drawingcanvas.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/layers/layerdef.h"
#include "model/lot/lot.h"

#include "../common/canvasfixtures.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Corva;

Q_DECLARE_METATYPE(Corva::Vec3)

namespace {

LineData segment(double x0, double y0, double x1, double y1)
{
    LineData l;
    l.id = QStringLiteral("L%1_%2").arg(x0).arg(y0);
    for (const QPointF& p : {QPointF(x0, y0), QPointF(x1, y1)}) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0.0};
        l.vertices.append(v);
    }
    l.entity_type = QStringLiteral("LINE");
    l.layer = QStringLiteral("0");
    return l;
}

// World (x, y) on a 400 × 300 canvas centred on the origin at 10 px per unit.
QPoint px(double x, double y)
{
    return QPoint(int(200 + 10 * x), int(150 - 10 * y));
}

// A mouse move to widget position p with the given buttons held.
void moveMouse(QWidget* w, const QPoint& p, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

struct Fixture
{
    DrawingCanvas canvas;
    QList<LineData> lines;
    QList<Lot> lots;

    Fixture()
    {
        lines = {segment(-5, 0, 5, 0), segment(0, -5, 0, 5), segment(-5, 3, 5, 3)};
        lots = {CanvasFixtures::squareLot(10, 10, 4)};
        canvas.resize(400, 300);
        canvas.setBaseGeometries(&lines);
        canvas.setLots(&lots, -1);
        canvas.setViewState(QPointF(0, 0), 10.0);
    }
};

} // namespace

class TestDrawingCanvasInput : public QObject
{
    Q_OBJECT

private slots:
    void clickSelectsAndEmptyClickClears()
    {
        Fixture f;
        QSignalSpy clicked(&f.canvas, &DrawingCanvas::baseGeometryClicked);
        QSignalSpy changed(&f.canvas, &DrawingCanvas::selectionChanged);
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(2, 3.2));
        QCOMPARE(f.canvas.activeBaseGeometryIndex(), 2);
        QCOMPARE(clicked.last().at(0).toInt(), 2);
        QVERIFY(changed.count() >= 1);
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(-3, -3));
        QCOMPARE(f.canvas.activeBaseGeometryIndex(), -1);
        QCOMPARE(clicked.last().at(0).toInt(), -1);
        QCOMPARE(f.canvas.selectedEntityVisualCount(), 0);
    }

    void lockedLayerIsNeverPicked()
    {
        Fixture f;
        LayerDef locked;
        locked.name = QStringLiteral("0");
        locked.locked = true;
        f.canvas.setInputLayerLookup([&](const QString& name) { return name == locked.name ? &locked : nullptr; });
        QVERIFY(f.canvas.hitTestBaseGeometryCandidates(QPointF(2, 3), 0.8).isEmpty());
        locked.locked = false;
        QCOMPARE(f.canvas.hitTestBaseGeometryCandidates(QPointF(2, 3), 0.8), QList<int>{2});
    }

    void shiftClickToggles()
    {
        Fixture f;
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(2, 0.1));
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::ShiftModifier, px(2, 3.1));
        QCOMPARE(f.canvas.selectionState().baseGeometries.selected, (QSet<int>{0, 2}));
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::ShiftModifier, px(2, 3.1));
        QCOMPARE(f.canvas.selectionState().baseGeometries.selected, (QSet<int>{0}));
    }

    void crossingPicksNearestThenLaterIndex()
    {
        Fixture f;
        // Exactly on the crossing of lines 0 and 1: equal distance, the later line first.
        QCOMPARE(f.canvas.hitTestBaseGeometryCandidates(QPointF(0, 0), 0.8), (QList<int>{1, 0}));
        const auto c = f.canvas.hitTestOverlapSelectionCandidates(QPointF(0, 0), 0.8, false, true, false);
        QCOMPARE(c.size(), 2);
        QCOMPARE(c.first().index, 1);
    }

    void clickInsideLotSelectsIt()
    {
        Fixture f;
        QSignalSpy lotSel(&f.canvas, &DrawingCanvas::lotSelectionChanged);
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(12, 12));
        QCOMPARE(f.canvas.activeLotIndex(), 0);
        QCOMPARE(lotSel.last().at(0).value<QList<int>>(), QList<int>{0});
        // Picking a line afterwards drops the lot and says so before the line click.
        QSignalSpy order(&f.canvas, &DrawingCanvas::lotSelectionChanged);
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::ShiftModifier, px(-2, 0));
        QCOMPARE(order.count(), 1);
        QVERIFY(f.canvas.selectedLotIndices().isEmpty());
    }

    void rightPressAsksForContextMenu()
    {
        Fixture f;
        QSignalSpy menu(&f.canvas, &DrawingCanvas::canvasContextMenuRequested);
        QSignalSpy key(&f.canvas, &DrawingCanvas::commandKeyPressed);
        QTest::mouseClick(&f.canvas, Qt::RightButton, Qt::NoModifier, px(12, 12));
        QCOMPARE(menu.count(), 1);
        QCOMPARE(menu.last().at(1).toInt(), 0); // the lot under the press
        QCOMPARE(key.count(), 1);
        QCOMPARE(key.last().at(0).toString(), QString(QChar(0x18)));
    }

    void rightPressCancelsTempPoint()
    {
        Fixture f;
        f.canvas.setToolMode(DrawingCanvas::ToolMode::TempPoint);
        QSignalSpy menu(&f.canvas, &DrawingCanvas::canvasContextMenuRequested);
        QTest::mouseClick(&f.canvas, Qt::RightButton, Qt::NoModifier, px(0, 0));
        QCOMPARE(f.canvas.toolMode(), DrawingCanvas::ToolMode::Select);
        QCOMPARE(menu.count(), 0);
    }

    void toolSwitchSignals()
    {
        Fixture f;
        f.canvas.applyPointSelection({OverlapSelectionCandidate::BaseGeometry, 1, 0.0});
        QSignalSpy tool(&f.canvas, &DrawingCanvas::toolModeChanged);
        QSignalSpy clicked(&f.canvas, &DrawingCanvas::baseGeometryClicked);
        QSignalSpy message(&f.canvas, &DrawingCanvas::cadToolMessageRequested);
        f.canvas.setToolMode(DrawingCanvas::ToolMode::CircleDiameter);
        QCOMPARE(tool.count(), 1);
        QCOMPARE(clicked.count(), 1); // the selection was cleared on entry
        QCOMPARE(f.canvas.selectedEntityVisualCount(), 0);
        QVERIFY(message.last().at(0).toString().startsWith(QStringLiteral("Círculo: 2 puntos")));
        f.canvas.setToolMode(DrawingCanvas::ToolMode::CircleDiameter);
        QCOMPARE(tool.count(), 1); // same tool: no signal
        f.canvas.setToolMode(DrawingCanvas::ToolMode::Boundary);
        QCOMPARE(f.canvas.lastRepeatableToolMode(), DrawingCanvas::ToolMode::CircleDiameter);
    }

    void leavingMoveWithPreviewCancelsAfterToolChange()
    {
        Fixture f;
        f.canvas.setToolMode(DrawingCanvas::ToolMode::Move);
        f.canvas.setMoveEntitiesPreviewActive(true);
        QStringList order;
        connect(&f.canvas, &DrawingCanvas::toolModeChanged, [&] { order << "tool"; });
        connect(&f.canvas, &DrawingCanvas::moveEntitiesCanceled, [&] { order << "canceled"; });
        f.canvas.setToolMode(DrawingCanvas::ToolMode::Select);
        QCOMPARE(order, (QStringList{"tool", "canceled"}));
    }

    void lotSetterIgnoresSameSet()
    {
        Fixture f;
        QList<Lot> lots{f.lots.first(), CanvasFixtures::squareLot(20, 20, 2)};
        f.canvas.setLots(&lots, -1);
        QSignalSpy changed(&f.canvas, &DrawingCanvas::selectionChanged);
        f.canvas.setSelectedLotIndices({1, 0, 7});
        QCOMPARE(changed.count(), 1);
        f.canvas.setSelectedLotIndices({0, 1, 1});
        QCOMPARE(changed.count(), 1);
        f.canvas.setSelectedPolylineIndices({});
        QCOMPARE(changed.count(), 2); // the other setters always announce
    }

    void hoverFollowsCursor()
    {
        Fixture f;
        moveMouse(&f.canvas, px(2, 3.1));
        QTRY_COMPARE(f.canvas.hoverCandidate().index, 2);
        QCOMPARE(f.canvas.currentSnapResult().kind, SnapCandidate::None); // the selection tool shows no snap
        // A drawing tool snaps instead: 20 px along the top line from its midpoint the midpoint
        // guide wins over the nearest point of the segment.
        f.canvas.setToolMode(DrawingCanvas::ToolMode::BaseLine);
        moveMouse(&f.canvas, px(2, 3.1));
        QCOMPARE(f.canvas.currentSnapResult().kind, SnapCandidate::Midpoint);
    }

    void snapPrefersVertexOverSegment()
    {
        Fixture f;
        const SnapCandidate s = f.canvas.getSnapTarget(QPointF(4.5, 0.05));
        QCOMPARE(s.kind, SnapCandidate::Vertex);
        QCOMPARE(s.point, QPointF(5, 0));
        f.canvas.setSnapEnabled(false);
        f.canvas.setSnapToGrid(true);
        QCOMPARE(f.canvas.getSnapTarget(QPointF(30, 70)).point, QPointF(50, 50));
    }

    void lineToolClicksCreateSnappedLine()
    {
        Fixture f;
        f.canvas.setToolMode(DrawingCanvas::ToolMode::BaseLine);
        QSignalSpy created(&f.canvas, &DrawingCanvas::polylineCreated);
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(4.6, 0.2)); // snaps to (5, 0)
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(8, 8));
        QCOMPARE(created.count(), 1);
        const auto pts = created.first().at(0).value<QList<Vec3>>();
        QCOMPARE(pts.size(), 2);
        QCOMPARE(pts.at(0).x, 5.0);
        QCOMPARE(pts.at(0).y, 0.0);
    }

    void typedCoordinatesPlacePoint()
    {
        Fixture f;
        f.canvas.setToolMode(DrawingCanvas::ToolMode::Point);
        QSignalSpy created(&f.canvas, &DrawingCanvas::pointCreated);
        QTest::keyClicks(&f.canvas, QStringLiteral("12,5"));
        QTest::keyClick(&f.canvas, Qt::Key_Tab);
        QTest::keyClicks(&f.canvas, QStringLiteral("-3"));
        QTest::keyClick(&f.canvas, Qt::Key_Return);
        QCOMPARE(created.count(), 1);
        const Vec3 p = created.first().at(0).value<Vec3>();
        QCOMPARE(p.x, 12.5);
        QCOMPARE(p.y, -3.0);
    }

    void escapeClearsSelectionThenTool()
    {
        Fixture f;
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(2, 0.1));
        QVERIFY(f.canvas.selectedEntityVisualCount() > 0);
        QTest::keyClick(&f.canvas, Qt::Key_Escape);
        QCOMPARE(f.canvas.selectedEntityVisualCount(), 0);
        f.canvas.setToolMode(DrawingCanvas::ToolMode::BasePolyline);
        QTest::keyClick(&f.canvas, Qt::Key_Escape);
        QCOMPARE(f.canvas.toolMode(), DrawingCanvas::ToolMode::Select);
    }

    void scaleSecondClickOnBaseIsIgnored()
    {
        Fixture f;
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(2, 0.1));
        f.canvas.setToolMode(DrawingCanvas::ToolMode::Scale);
        QSignalSpy scaled(&f.canvas, &DrawingCanvas::scaleEntitiesRequested);
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(5, 0)); // base on the vertex
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(5.3, 0.2)); // snapped onto it again
        QCOMPARE(scaled.count(), 0);
        QCOMPARE(f.canvas.toolMode(), DrawingCanvas::ToolMode::Scale);
        QTest::keyClick(&f.canvas, Qt::Key_2);
        QTest::keyClick(&f.canvas, Qt::Key_Return);
        QCOMPARE(scaled.count(), 1);
        QCOMPARE(scaled.first().at(2).toDouble(), 2.0);
        QCOMPARE(f.canvas.toolMode(), DrawingCanvas::ToolMode::Select);
    }

    void boxSelection_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QSet<int>>("lines");
        QTest::addColumn<bool>("lot");
        // Window (drag right) takes only what lies wholly inside; crossing (left) what it touches.
        QTest::newRow("windowWholeLine") << QPointF(-6, 2) << QPointF(6, 4) << QSet<int>{2} << false;
        QTest::newRow("windowPartialNothing") << QPointF(-2, -1) << QPointF(6, 4) << QSet<int>{} << false;
        QTest::newRow("crossingTouches") << QPointF(6, 4) << QPointF(-2, -1) << QSet<int>{0, 1, 2} << false;
        QTest::newRow("crossingInsideLot") << QPointF(12.5, 12.5) << QPointF(11.5, 11.5) << QSet<int>{} << true;
        QTest::newRow("windowAroundLot") << QPointF(9, 9) << QPointF(15, 14.5) << QSet<int>{} << true;
    }
    void boxSelection()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QSet<int>, lines);
        QFETCH(bool, lot);
        Fixture f;
        QSignalSpy done(&f.canvas, &DrawingCanvas::boxSelectionCompleted);
        QTest::mousePress(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(from.x(), from.y()));
        moveMouse(&f.canvas, px(to.x(), to.y()), Qt::LeftButton);
        QTest::mouseRelease(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(to.x(), to.y()));
        QCOMPARE(done.count(), 1);
        QCOMPARE(f.canvas.selectionState().baseGeometries.selected, lines);
        QCOMPARE(f.canvas.selectionState().lots.selected.contains(0), lot);
    }

    void shortDragIsAClick()
    {
        Fixture f;
        QSignalSpy done(&f.canvas, &DrawingCanvas::boxSelectionCompleted);
        QTest::mousePress(&f.canvas, Qt::LeftButton, Qt::NoModifier, QPoint(220, 150));
        QTest::mouseRelease(&f.canvas, Qt::LeftButton, Qt::NoModifier, QPoint(225, 150)); // 5 px
        QCOMPARE(done.count(), 0);
        QCOMPARE(f.canvas.activeBaseGeometryIndex(), 0);
    }

    // Dragging the midpoint grip of the active lot's bottom side moves both its corners, and
    // the corners keep their heights.
    void lotSideDragKeepsElevations()
    {
        Fixture f;
        f.lots[0].vertices[0].pos.z = 120.5;
        f.lots[0].vertices[1].pos.z = 121.0;
        f.canvas.setLots(&f.lots, 0);
        QSignalSpy moved(&f.canvas, &DrawingCanvas::segmentMoved);
        QTest::mousePress(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(12, 10));
        moveMouse(&f.canvas, px(12, 8), Qt::LeftButton);
        QTest::mouseRelease(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(12, 8));
        QCOMPARE(moved.count(), 1);
        const Vec3 a = moved.first().at(2).value<Vec3>();
        const Vec3 b = moved.first().at(3).value<Vec3>();
        QCOMPARE(a.y, 8.0);
        QCOMPARE(a.z, 120.5);
        QCOMPARE(b.z, 121.0);
    }

    void gripClickWithoutMoveWaitsForNextPress()
    {
        Fixture f;
        f.canvas.setLots(&f.lots, 0);
        QSignalSpy moved(&f.canvas, &DrawingCanvas::vertexMoved);
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(14, 14)); // corner grip, no drag
        QCOMPARE(moved.count(), 0);
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(16, 17)); // places it
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first().at(1).toInt(), 2);
    }

    // Two lines crossing under the click: the pick menu lists both (the later line first) and
    // the chosen row becomes the selection.
    void crossingClickOffersPickMenu()
    {
        Fixture f;
        QList<OverlapPickItem> offered;
        f.canvas.setOverlapPickChooser([&](const QList<OverlapPickItem>& items, const QPoint&, const auto& hovered) {
            offered = items;
            hovered(1);
            return 1;
        });
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(0, 0));
        QCOMPARE(offered.size(), 2);
        QCOMPARE(offered.at(0).text, QStringLiteral("1. Polilínea Base 2 | Capa: 0"));
        QCOMPARE(f.canvas.activeBaseGeometryIndex(), 0);
        QCOMPARE(f.canvas.pickMenuHover().index, -1); // reset after the menu closed
    }

    void pickMenuChoiceDroppedWhenEntityChanged()
    {
        Fixture f;
        f.canvas.setOverlapPickChooser([&](const QList<OverlapPickItem>&, const QPoint&, const auto&) {
            f.lines[0].id = QStringLiteral("otro"); // replaced while the menu was open
            return 1;
        });
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(0, 0));
        QCOMPARE(f.canvas.activeBaseGeometryIndex(), -1);
    }

    // The real modal menu, closed from a timer by choosing its first row.
    void modalPickMenuClosedFromTimer()
    {
        Fixture f;
        QTimer::singleShot(50, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->actions().size(), 2);
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QVERIFY(f.canvas.showOverlapSelectionMenu(QPointF(0, 0), QPoint(10, 10)));
        QCOMPARE(f.canvas.activeBaseGeometryIndex(), 1);
    }

    // A wheel event built by hand: the world point under the cursor stays under it.
    void wheelKeepsPointUnderCursor()
    {
        Fixture f;
        const QPointF cursor(300, 80);
        const QPointF before = f.canvas.screenToWorld(cursor);
        QWheelEvent wheel(cursor, f.canvas.mapToGlobal(cursor.toPoint()), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&f.canvas, &wheel);
        QVERIFY(wheel.isAccepted());
        QVERIFY(std::abs(f.canvas.viewScale() - 10.0 * 1.32 * 1.32) < 1e-9);
        const QPointF after = f.canvas.screenToWorld(cursor);
        QVERIFY(std::hypot(after.x() - before.x(), after.y() - before.y()) < 1e-9);
    }

    void leaveClearsHoverAndSnap()
    {
        Fixture f;
        moveMouse(&f.canvas, px(2, 3.1));
        QCOMPARE(f.canvas.hoverCandidate().index, 2);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&f.canvas, &leave);
        QCOMPARE(f.canvas.hoverCandidate().index, -1);
    }

    void tabStaysInTypedFields()
    {
        Fixture f;
        f.canvas.setToolMode(DrawingCanvas::ToolMode::Point);
        QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Backspace, Qt::NoModifier);
        over.ignore();
        QApplication::sendEvent(&f.canvas, &over);
        QVERIFY(over.isAccepted());
        f.canvas.setToolMode(DrawingCanvas::ToolMode::Select);
        QKeyEvent free(QEvent::ShortcutOverride, Qt::Key_Backspace, Qt::NoModifier);
        free.ignore();
        QApplication::sendEvent(&f.canvas, &free);
        QVERIFY(!free.isAccepted());
    }

    void hoverMenusAfterRest()
    {
        Fixture f;
        f.canvas.setLots(&f.lots, 0);
        QSignalSpy vertexMenu(&f.canvas, &DrawingCanvas::vertexGripHoverMenuRequested);
        QSignalSpy insertMenu(&f.canvas, &DrawingCanvas::insertVertexHoverMenuRequested);
        auto moveTo = [&](QPoint p) { moveMouse(&f.canvas, p); };
        moveTo(px(12, 14)); // midpoint of the top side
        QTRY_COMPARE_WITH_TIMEOUT(insertMenu.count(), 1, 2000);
        QCOMPARE(insertMenu.first().at(0).toInt(), 2);
        moveTo(px(14, 14)); // the corner grip
        QTRY_COMPARE_WITH_TIMEOUT(vertexMenu.count(), 1, 3000);
        QCOMPARE(vertexMenu.first().at(0).toInt(), 2);
        // Leaving the grips before the delay stops the pending menus.
        moveTo(px(10, 10));
        QVERIFY(f.canvas.vertexGripHoverTimer()->isActive());
        moveTo(px(0, -4));
        QVERIFY(!f.canvas.vertexGripHoverTimer()->isActive());
        QVERIFY(!f.canvas.insertVertexHoverTimer()->isActive());
        // A left press closes them too.
        moveTo(px(12, 10));
        QVERIFY(f.canvas.insertVertexHoverTimer()->isActive());
        QTest::mousePress(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(12, 10));
        QVERIFY(!f.canvas.insertVertexHoverTimer()->isActive());
    }

    void doubleClickFinishesPolyline()
    {
        Fixture f;
        f.canvas.setToolMode(DrawingCanvas::ToolMode::BasePolyline);
        QSignalSpy created(&f.canvas, &DrawingCanvas::polylineCreated);
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(20, 20));
        QTest::mouseDClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(20, 20));
        QCOMPARE(created.count(), 0); // one point: nothing to finish, the point stays
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(-20, -10));
        QTest::mouseDClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(-20, -10));
        QCOMPARE(created.count(), 1);
        QCOMPARE(created.first().at(0).value<QList<Vec3>>().size(), 2);
    }

    void doubleClickOnLotAsksForItsEditor()
    {
        Fixture f;
        QSignalSpy lot(&f.canvas, &DrawingCanvas::lotDoubleClicked);
        QTest::mouseDClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(12, 12));
        QCOMPARE(lot.count(), 1);
        QTest::mouseDClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(-15, -12));
        QCOMPARE(lot.count(), 1);
    }

    // The overlay shows the active lot's grips, the hover outline and a crossing box.
    void overlayShowsGripsHoverAndBox()
    {
        Fixture f;
        f.canvas.setLots(&f.lots, 0);
        moveMouse(&f.canvas, px(2, 3.1));
        const InputOverlay o = f.canvas.inputOverlay();
        QCOMPARE(o.activeOutline.size(), 4);
        QVERIFY(o.activeClosed);
        QVERIFY(o.hoverOutline.size() >= 2);
        const QImage image = f.canvas.renderInputOverlay();
        QCOMPARE(image.pixelColor(px(14, 14)), QColor(30, 144, 255)); // the grip's fill at a corner
        QCOMPARE(image.pixelColor(px(-8, -8)).alpha(), 0);
        QTest::mousePress(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(-2, -2));
        moveMouse(&f.canvas, px(-6, -4), Qt::LeftButton);
        QVERIFY(f.canvas.inputOverlay().boxActive);
        QVERIFY(f.canvas.inputOverlay().boxCrossing);
        QTest::mouseRelease(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(-6, -4));
        QVERIFY(!f.canvas.inputOverlay().boxActive);
    }

    void layerColourStaysVisible_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QColor>("layer");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("blackOnDark") << int(DrawingCanvas::Dark) << QColor(10, 12, 14) << QColor(255, 255, 255);
        QTest::newRow("whiteOnLight") << int(DrawingCanvas::Light) << QColor(250, 250, 245) << QColor(0, 0, 0);
        QTest::newRow("redStays") << int(DrawingCanvas::Dark) << QColor(200, 0, 0) << QColor(200, 0, 0);
    }
    void layerColourStaysVisible()
    {
        QFETCH(int, theme);
        QFETCH(QColor, layer);
        QFETCH(QColor, shown);
        Fixture f;
        f.canvas.setCanvasTheme(DrawingCanvas::CanvasTheme(theme));
        LayerDef def;
        def.name = QStringLiteral("Cercos");
        def.color = layer;
        f.canvas.setInputLayerLookup([&](const QString& n) { return n == def.name ? &def : nullptr; });
        QCOMPARE(f.canvas.resolvedLayerColor(QStringLiteral("Cercos"), Qt::gray), shown);
        QCOMPARE(f.canvas.resolvedLayerColor(QStringLiteral("otra"), QColor(1, 2, 3)),
                 theme == DrawingCanvas::Dark ? QColor(255, 255, 255) : QColor(1, 2, 3));
    }

    // With relative ortho the third polyline point goes at a right angle to the second side,
    // whatever the drawing axes; Shift falls back to plain ortho.
    void relativeOrthoSquaresOffPreviousSide()
    {
        Fixture f;
        f.canvas.setSnapEnabled(false);
        f.canvas.setRelativeOrthoEnabled(true);
        f.canvas.setToolMode(DrawingCanvas::ToolMode::BasePolyline);
        QSignalSpy created(&f.canvas, &DrawingCanvas::polylineCreated);
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(-10, -10));
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(-2, -4)); // slanted side
        QVERIFY(f.canvas.relativeOrthoHasReference());
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(-6, 2));
        QTest::keyClick(&f.canvas, Qt::Key_Return);
        QCOMPARE(created.count(), 1);
        const auto pts = created.first().at(0).value<QList<Vec3>>();
        QCOMPARE(pts.size(), 3);
        const QPointF s1(pts[1].x - pts[0].x, pts[1].y - pts[0].y);
        const QPointF s2(pts[2].x - pts[1].x, pts[2].y - pts[1].y);
        QVERIFY(std::abs(s1.x() * s2.x() + s1.y() * s2.y()) < 1e-9); // perpendicular sides
        QVERIFY(std::hypot(s2.x(), s2.y()) > 1.0);
    }

    void polylineVertexDragKeepsHeight()
    {
        Fixture f;
        QList<PolylineData> polylines(1);
        polylines[0].id = QStringLiteral("P1");
        polylines[0].points = {{-15, -12, 50.0}, {-5, -12, 51.0}, {-5, -6, 52.0}};
        f.canvas.setPolylines(&polylines);
        f.canvas.setActivePolylineIndex(0);
        QSignalSpy moved(&f.canvas, &DrawingCanvas::polylineVertexMoved);
        QTest::mousePress(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(-5, -12));
        moveMouse(&f.canvas, px(-3, -13), Qt::LeftButton);
        QTest::mouseRelease(&f.canvas, Qt::LeftButton, Qt::NoModifier, px(-3, -13));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first().at(1).toInt(), 1);
        const Vec3 p = moved.first().at(2).value<Vec3>();
        QCOMPARE(p.x, -3.0);
        QCOMPARE(p.z, 51.0);
    }

    void middleDragThroughWindowHandle()
    {
        // Offscreen there is no GL surface to flush a shown QOpenGLWidget into; the xvfb run
        // of this test takes this path.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs a real window system");
        Fixture f;
        f.canvas.show();
        if (!QTest::qWaitForWindowExposed(&f.canvas) || !f.canvas.windowHandle())
            QSKIP("no window on this platform");
        const QPointF before = f.canvas.viewPan();
        QWindow* w = f.canvas.windowHandle();
        QTest::mousePress(w, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
        QTest::mouseMove(w, QPoint(120, 100));
        QTest::mouseRelease(w, Qt::MiddleButton, Qt::NoModifier, QPoint(120, 100));
        QVERIFY(f.canvas.viewPan().x() > before.x());
        QCOMPARE(f.canvas.toolMode(), DrawingCanvas::ToolMode::Select);
    }
};

QTEST_MAIN(TestDrawingCanvasInput)
#include "tst_drawingcanvasinput.moc"
