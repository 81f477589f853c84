#include "canvas/drawingcanvas.h"
#include "canvas/lots/lotbands.h"
#include "model/lot/lot.h"

#include <QApplication>
#include <QTest>
#include <QThread>

using namespace Corva;

namespace {

QList<Lot> lotGrid(int columns, int rows)
{
    QList<Lot> lots;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Lot lot;
            const double x = c * 10.0, y = r * 7.0;
            for (const QPointF& p : {QPointF(x, y), QPointF(x + 10, y), QPointF(x + 10, y + 7),
                                     QPointF(x + 5, y + 9), QPointF(x, y + 7)}) {
                Vertex v;
                v.pos = Vec3{p.x(), p.y(), 0.0};
                lot.vertices.append(v);
            }
            lot.vertices[1].bulge = (c % 3 == 0) ? 0.2 : 0.0;
            lot.solid_fill = (r + c) % 4 == 0;
            lot.fill_color = {180, 220, 255, 160};
            lot.stroke_width = (c % 2) ? 0.5 : 0.0;
            lots.append(lot);
        }
    }
    return lots;
}

} // namespace

class TestLotBands : public QObject
{
    Q_OBJECT

private slots:
    void bandPlans_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("secondOwnFirst");
        QTest::addColumn<int>("secondCopyFirst");
        QTest::newRow("ratio1_4threads") << 1000 << 1.0 << 4 << 4 << 250 << 250 - 64;
        QTest::newRow("ratio1_16threads") << 1000 << 1.0 << 16 << 8 << 125 << 125 - 64;
        // Ratio 1.5: alignment 2, bands of 126 logical rows, margin 44 rows.
        QTest::newRow("ratio1.5") << 1000 << 1.5 << 8 << 8 << 189 << 123;
        QTest::newRow("ratio1.1NoAlignment") << 1000 << 1.1 << 8 << 0 << 0 << 0;
    }
    void bandPlans()
    {
        QFETCH(int, height);
        QFETCH(double, dpr);
        QFETCH(int, threads);
        QFETCH(int, bands);
        QFETCH(int, secondOwnFirst);
        QFETCH(int, secondCopyFirst);
        const int imageHeight = qRound(height * dpr);
        const QList<LotBand> plan = planLotBands(height, imageHeight, dpr, threads);
        QCOMPARE(plan.size(), bands);
        if (bands == 0)
            return;
        QCOMPARE(plan[1].ownFirstRow, secondOwnFirst);
        QCOMPARE(plan[1].copyFirstRow, secondCopyFirst);
        // The owned rows tile the image without gaps or overlaps.
        int next = 0;
        for (const LotBand& b : plan) {
            QCOMPARE(b.ownFirstRow, next);
            QVERIFY(b.copyFirstRow <= b.ownFirstRow && b.copyEndRow >= b.ownEndRow);
            next = b.ownEndRow;
        }
        QCOMPARE(next, imageHeight);
    }

    void bandedEqualsSerialPixelForPixel()
    {
        if (QThread::idealThreadCount() < 2)
            QSKIP("banded painting needs more than one thread");
        DrawingCanvas canvas;
        canvas.resize(640, 480);
        QList<Lot> lots = lotGrid(12, 10);
        canvas.setLots(&lots, 17);
        canvas.setSelectedLotIndices({3, 44, 45, 90});
        const double r = canvas.devicePixelRatioF();

        canvas.setLotBandsEnabled(false);
        const QImage serial = canvas.renderSceneImage(r);
        QCOMPARE(canvas.lotBandPaintCount(), 0);

        canvas.setLotBandsEnabled(true);
        const QImage banded = canvas.renderSceneImage(r);
        QCOMPARE(canvas.lotBandPaintCount(), 1);
        QCOMPARE(banded, serial);
    }

    // A pan repaints only strips; lots crossing the seam must come out as in a full paint.
    void panStripsMatchFullPaint()
    {
        DrawingCanvas canvas;
        canvas.resize(640, 480);
        QList<Lot> lots = lotGrid(12, 10);
        canvas.setLots(&lots, 5);
        canvas.prepareSceneCacheForPaint();
        for (const QPointF& d : {QPointF(7, 0), QPointF(0, -9), QPointF(-30, 12)}) {
            canvas.panBy(d);
            canvas.prepareSceneCacheForPaint();
            const QImage shifted = canvas.sceneImage().convertToFormat(QImage::Format_RGB32);
            const QImage full = canvas.renderSceneImage(canvas.devicePixelRatioF()).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shifted, full);
        }
        QVERIFY(canvas.sceneIncrementalCount() >= 1);
    }

    void fewerThan64LotsPaintOnOneThread()
    {
        DrawingCanvas canvas;
        canvas.resize(640, 480);
        QList<Lot> lots = lotGrid(9, 7); // 63
        canvas.setLots(&lots, -1);
        canvas.renderSceneImage(1.0);
        QCOMPARE(canvas.lotBandPaintCount(), 0);
        QVERIFY(!canvas.lotBandsCandidate());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestLotBands t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_lotbands.moc"
