#include "cad/kit/callout/calloutpaint.h"
#include "cad/kit/leader/dxfleadergeometry.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Corva;
using namespace Corva::LotCentralCallout;

namespace {

Plan planAt(double x, double y, Style style = Style::Frame)
{
    Row r;
    r.text = QStringLiteral("Lote");
    r.height = 2.0;
    r.color = Qt::red;
    const QList<QPointF> lot{QPointF(x, y), QPointF(x + 10, y), QPointF(x + 10, y + 10), QPointF(x, y + 10)};
    return make(lot, {r}, 0, QPointF(), 1, 0.7, {}, style, false);
}

int inkPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

// World y up onto a 200 x 200 image, 4 pixels a unit.
QTransform view()
{
    return QTransform(4, 0, 0, -4, 0, 200);
}

} // namespace

class TstCalloutPaint : public QObject
{
    Q_OBJECT

private slots:
    void paintsFrameLeaderAndRows();
    void leaderStyleHasNoFrame();
    void incompletePlanPaintsNothing();
    void preparedMatchesDirect();
    void preparedCost();
    void rowPathListOfWrongLengthIgnored();
    void indexPicking();
    void overflowRectangles();
    void inkCollapse();
};

void TstCalloutPaint::paintsFrameLeaderAndRows()
{
    const Plan plan = planAt(0, 0);
    QVERIFY(plan.isValid());
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        LotCentralCallout::paint(p, plan, view());
    }
    QVERIFY(inkPixels(img) > 50);
    // A frame corner pixel is drawn in the first row's colour.
    const QPoint corner = view().map(plan.frame[0]).toPoint();
    bool red = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            red = red || QColor(img.pixel(corner + QPoint(dx, dy))).red() > 200;
    QVERIFY(red);
}

void TstCalloutPaint::leaderStyleHasNoFrame()
{
    const Plan plan = planAt(0, 0, Style::Leader);
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        LotCentralCallout::paint(p, plan, view());
    }
    const QPoint corner = view().map(plan.frame[3]).toPoint();
    QCOMPARE(img.pixel(corner), qRgb(255, 255, 255));
}

void TstCalloutPaint::incompletePlanPaintsNothing()
{
    Plan plan = planAt(0, 0);
    plan.frame.removeLast();
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        LotCentralCallout::paint(p, plan, view());
        std::int64_t bytes = 0;
        PreparedCalloutPaint::from(plan, bytes).paint(p, plan, view());
    }
    QCOMPARE(inkPixels(img), 0);
    CalloutSpatialIndex index;
    index.rebuild(1, [&](int) { return plan; });
    QVERIFY(index.entries.isEmpty());
}

void TstCalloutPaint::preparedMatchesDirect()
{
    const Plan plan = planAt(0, 0);
    QImage a(200, 200, QImage::Format_RGB32);
    QImage b(200, 200, QImage::Format_RGB32);
    a.fill(Qt::white);
    b.fill(Qt::white);
    {
        QPainter p(&a);
        LotCentralCallout::paint(p, plan, view());
    }
    {
        QPainter p(&b);
        std::int64_t bytes = 0;
        PreparedCalloutPaint::from(plan, bytes).paint(p, plan, view());
    }
    // Same ink, give or take antialiasing differences of the leader.
    QVERIFY(std::abs(inkPixels(a) - inkPixels(b)) <= inkPixels(a) / 20);
}

void TstCalloutPaint::preparedCost()
{
    const Plan plan = planAt(0, 0);
    std::int64_t rowsOnly = 0;
    const QList<QPainterPath> rows = prepareRowPaths(plan, rowsOnly);
    QCOMPARE(rowsOnly, 512 + 48 * std::int64_t(rows.first().elementCount()) + 256);
    std::int64_t all = 0;
    const PreparedCalloutPaint prepared = PreparedCalloutPaint::from(plan, all);
    QCOMPARE(all, rowsOnly + 48 * std::int64_t(prepared.leaderPath.elementCount() + prepared.arrows.elementCount()) + 512);
}

void TstCalloutPaint::rowPathListOfWrongLengthIgnored()
{
    const Plan plan = planAt(0, 0);
    QPainterPath bogus;
    bogus.addRect(0, 0, 50, 50);
    const QList<QPainterPath> wrong{bogus, bogus};
    QImage a(200, 200, QImage::Format_RGB32);
    QImage b(200, 200, QImage::Format_RGB32);
    a.fill(Qt::white);
    b.fill(Qt::white);
    {
        QPainter p(&a);
        LotCentralCallout::paint(p, plan, view(), &wrong);
    }
    {
        QPainter p(&b);
        LotCentralCallout::paint(p, plan, view());
    }
    QCOMPARE(a, b);
}

void TstCalloutPaint::indexPicking()
{
    QList<Plan> plans{planAt(0, 0), planAt(0.5, 0.5), planAt(100, 100)};
    CalloutSpatialIndex index;
    index.rebuild(3, [&](int i) { return plans.at(i); });
    QCOMPARE(index.generation, 1);
    QCOMPARE(index.entries.size(), 3);
    // Overlapping frames of 0 and 1: the higher id wins.
    const QPointF inBoth = QPolygonF(plans[0].frame).boundingRect().center() + QPointF(0.4, 0.4);
    QCOMPARE(index.hit(inBoth), 1);
    QCOMPARE(index.hit(QPolygonF(plans[2].frame).boundingRect().center()), 2);
    // A point on the leader but outside the frame picks nothing.
    const QList<QPointF> leader = DxfLeader::vertices(plans[2].leader);
    QCOMPARE(index.hit((leader[0] + leader[1]) / 2.0), -1);
    // Culling sees the leader reaching into view.
    const QRectF tipView(leader[0] - QPointF(0.1, 0.1), QSizeF(0.2, 0.2));
    QCOMPARE(index.query(index.boundsTree, index.boundsOverflow, tipView), (QList<int>{2}));
    QVERIFY(index.query(index.frameTree, index.frameOverflow, tipView).isEmpty());
}

void TstCalloutPaint::overflowRectangles()
{
    CalloutSpatialIndex index;
    CalloutSpatialIndex::Tree tree;
    QList<int> overflow;
    CalloutSpatialIndex::insert(tree, overflow, 4, QRectF(1e100, 0, 1, 1));
    CalloutSpatialIndex::insert(tree, overflow, 5, QRectF(qQNaN(), 0, 1, 1));
    CalloutSpatialIndex::insert(tree, overflow, 6, QRectF(0, 0, 1, 1));
    QCOMPARE(overflow, (QList<int>{4, 5}));
    QCOMPARE(index.query(tree, overflow, QRectF(50, 50, 1, 1)), (QList<int>{4, 5}));
    QCOMPARE(index.query(tree, overflow, QRectF(0.5, 0.5, 1, 1)), (QList<int>{4, 5, 6}));
}

void TstCalloutPaint::inkCollapse()
{
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    QVERIFY(!rasterInkCollapses(p, QRectF(1, 1, 0.001, 0.001)));
    p.setRenderHint(QPainter::Antialiasing);
    QVERIFY(rasterInkCollapses(p, QRectF(1, 1, 0.001, 5)));
    QVERIFY(!rasterInkCollapses(p, QRectF(1, 1, 1, 1)));
    // Thin but straddling a 1/64-pixel boundary: it may still touch a sample.
    QVERIFY(!rasterInkCollapses(p, QRectF(1.0 / 64 - 0.001, 1, 0.005, 5)));
}

QTEST_MAIN(TstCalloutPaint)
#include "tst_calloutpaint.moc"
