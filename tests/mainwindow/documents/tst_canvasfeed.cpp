// The canvas feed: what the model canvas draws must outlive the project it came from and
// follow it only when the window synchronises.
#include "canvas/drawingcanvas.h"
#include "mainwindow/documents/canvasfeed.h"

#include <QtTest>

#include <memory>

using Corva::CanvasFeed;
using Corva::Lot;
using Corva::Project;

namespace {

Lot square(double x0, double size)
{
    Lot lot;
    lot.display_name = QStringLiteral("L%1").arg(x0);
    for (const QPointF& corner : {QPointF(x0, 0.0), QPointF(x0 + size, 0.0),
                                  QPointF(x0 + size, size), QPointF(x0, size)}) {
        Corva::Vertex v;
        v.pos = Corva::Vec3{corner.x(), corner.y(), 0.0};
        lot.vertices.append(v);
    }
    return lot;
}

} // namespace

class TestCanvasFeed : public QObject
{
    Q_OBJECT
private slots:
    void documentChangeIsReported_data();
    void documentChangeIsReported();
    void keptListsOutliveTheProject();
    void activeLotOutOfRangeIsNone();
    void canvasDrawsTheFedLots();
};

void TestCanvasFeed::documentChangeIsReported_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<bool>>("changed");
    QTest::newRow("firstTakeFrames") << QStringList{QStringLiteral("a")} << QList<bool>{true};
    QTest::newRow("sameDocumentKeepsView")
        << QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a")}
        << QList<bool>{true, false, false};
    QTest::newRow("switchAndBack")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}
        << QList<bool>{true, true, true};
}

void TestCanvasFeed::documentChangeIsReported()
{
    QFETCH(QStringList, keys);
    QFETCH(QList<bool>, changed);
    CanvasFeed feed;
    Project p;
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(feed.take(p, keys.at(i)), changed.at(i));
    feed.clear();
    QVERIFY(feed.take(p, keys.last())); // after clear, the next take frames again
}

void TestCanvasFeed::keptListsOutliveTheProject()
{
    CanvasFeed feed;
    {
        auto p = std::make_unique<Project>();
        p->poligonos_data = {square(0, 10), square(20, 10)};
        feed.take(*p, QStringLiteral("doc"));
        // An edit after the take does not reach the canvas until the next synchronisation.
        p->poligonos_data.removeLast();
        QCOMPARE(p->poligonos_data.size(), 1);
    } // the project is gone, as when a document closes
    QCOMPARE(feed.lots().size(), 2);
    QCOMPARE(feed.lots().at(1).display_name, QStringLiteral("L20"));
}

void TestCanvasFeed::activeLotOutOfRangeIsNone()
{
    CanvasFeed feed;
    Project p;
    p.poligonos_data = {square(0, 10)};
    p.active_lot_index = 5;
    feed.take(p, QStringLiteral("doc"));
    QCOMPARE(feed.activeLotIndex(), -1);
    p.active_lot_index = 0;
    feed.take(p, QStringLiteral("doc"));
    QCOMPARE(feed.activeLotIndex(), 0);
}

void TestCanvasFeed::canvasDrawsTheFedLots()
{
    CanvasFeed feed;
    DrawingCanvas canvas;
    canvas.resize(400, 300);
    {
        Project p;
        p.poligonos_data = {square(0, 100)};
        feed.take(p, QStringLiteral("doc"));
    }
    feed.pushTo(canvas);
    canvas.zoomToFit();
    const QImage withLot = canvas.renderSceneImage();
    QVERIFY(!withLot.isNull());

    feed.clear();
    feed.pushTo(canvas);
    const QImage empty = canvas.renderSceneImage();
    QCOMPARE(empty.size(), withLot.size());
    QVERIFY2(withLot != empty, "the fed lot changed nothing on the canvas");
}

QTEST_MAIN(TestCanvasFeed)
#include "tst_canvasfeed.moc"
