#include "canvas/drawingcanvas.h"
#include "canvas/maps/orthomosaicdetailtiles.h"
#include "canvas/maps/rastersourcepath.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Corva;

namespace {

struct TileRequest
{
    QString layerId;
    QString path;
    QRectF rect;
    int width = 0;
    int height = 0;
};

// Stands in for the raster helper: answers every request after 10 ms with a flat blue image,
// or with a failure while `failing` is set; `full` makes it refuse like a full queue.
class FakeTileServer : public RasterTileServer
{
public:
    QList<TileRequest> requests;
    QList<quint64> cancelled;
    bool available = true;
    bool full = false;
    bool failing = false;
    bool answer = false;
    quint64 next = 1;

    bool isAvailable() const override { return available; }
    quint64 requestTile(const QString& layerId, const QString& path, const CoordSystemParams&, const QRectF& rect,
                        int width, int height, const QString&, QObject*, int) override
    {
        if (full)
            return 0;
        requests.append({layerId, path, rect, width, height});
        const quint64 id = next++;
        if (answer) {
            QTimer::singleShot(10, this, [=, this] {
                if (failing) {
                    emit tileFailed(layerId, id, QStringLiteral("falló"));
                    return;
                }
                QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::blue);
                emit tileReady(layerId, id, image, QPolygonF({rect.topLeft(), rect.topRight(), rect.bottomRight(),
                                                              rect.bottomLeft()}));
            });
        }
        return id;
    }
    void cancelRequest(quint64 id) override { cancelled.append(id); }
    void cancelRequests(QObject*, bool) override {}
};

CoordSystemParams utm18()
{
    return CoordSystemParams{};
}

} // namespace

class TestOrthomosaicDetailTiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_raster;

    OrthomosaicRenderData layer(double extent, int previewWidth, const QString& path = {}) const
    {
        OrthomosaicRenderData l;
        l.id = QStringLiteral("orto1");
        l.name = QStringLiteral("Ortofoto");
        l.source_path = path.isNull() ? m_raster : path;
        l.image = QImage(previewWidth, previewWidth, QImage::Format_ARGB32_Premultiplied);
        l.image.fill(Qt::red);
        l.extent = QRectF(0, 0, extent, extent);
        l.footprint = QPolygonF({QPointF(0, extent), QPointF(extent, extent), QPointF(extent, 0), QPointF(0, 0)});
        return l;
    }

    static CanvasViewTransform viewOf(double width, double height, QPointF centre, double scale)
    {
        CanvasViewTransform v;
        v.resize(QSizeF(width, height));
        v.setViewState(centre, scale);
        return v;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_raster = m_dir.filePath(QStringLiteral("orto.tif"));
        QFile f(m_raster);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("II*\0", 4);
    }

    // Paths from the project go to the raster helper only when they name an existing local file.
    void rasterPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("usable");
        QTest::newRow("localFile") << QString() << true;
        QTest::newRow("vsicurl") << "/vsicurl/http://example.com/orto.tif" << false;
        QTest::newRow("vsis3Caps") << "/VSIS3/bucket/orto.tif" << false;
        QTest::newRow("url") << "https://example.com/orto.tif" << false;
        QTest::newRow("driverPrefix") << "WMS:http://example.com/wms" << false;
        QTest::newRow("relative") << "orto.tif" << false;
        QTest::newRow("cleansToVsi") << "/tmp/../vsicurl/http://example.com/a.tif" << false;
        QTest::newRow("missing") << "/nonexistent/orto.tif" << false;
        QTest::newRow("folder") << "/tmp" << false;
        QTest::newRow("blank") << "  " << false;
    }
    void rasterPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, usable);
        const RasterSourcePathCheck check = checkLocalRasterSourcePath(path.isNull() ? m_raster : path);
        QCOMPARE(check.path.has_value(), usable);
        QCOMPARE(check.message.isEmpty(), usable);
        if (usable)
            QCOMPARE(*check.path, QDir::cleanPath(QFileInfo(m_raster).absoluteFilePath()));
    }

    // A preview of 1000 px over 1000 units has a density of 1.15 px per unit: detail only pays
    // above that scale.
    void detailOnlyBeyondPreview_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("requests");
        QTest::newRow("scale1.0") << 1.0 << 0;
        QTest::newRow("scale1.2") << 1.2 << 1;
    }
    void detailOnlyBeyondPreview()
    {
        QFETCH(double, scale);
        QFETCH(int, requests);
        FakeTileServer server;
        OrthomosaicDetailTiles detail;
        const QList<OrthomosaicRenderData> layers{layer(1000, 1000)};
        detail.updateSignatures(layers, &server);
        const CanvasViewTransform view = viewOf(400, 300, QPointF(500, 500), scale);
        QCOMPARE(detail.schedule(RasterDetailView::of(view), true, &server, nullptr),
                 OrthomosaicDetailTiles::Schedule::StartTimer);
        detail.request(layers, view, utm18(), &server, nullptr, 0);
        QCOMPARE(server.requests.size(), requests);
    }

    void requestSizeClamped()
    {
        FakeTileServer server;
        OrthomosaicDetailTiles detail;
        const QList<OrthomosaicRenderData> layers{layer(5000, 100)};
        detail.updateSignatures(layers, &server);
        detail.schedule(RasterDetailView::of(viewOf(4000, 300, QPointF(2500, 2500), 1.0)), true, &server, nullptr);
        detail.request(layers, viewOf(4000, 300, QPointF(2500, 2500), 1.0), utm18(), &server, nullptr, 0);
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].rect.width(), 5000.0);
        QCOMPARE(server.requests[0].width, 4096);
        QCOMPARE(server.requests[0].path, QDir::cleanPath(QFileInfo(m_raster).absoluteFilePath()));
        // The same view asks nothing again.
        QCOMPARE(detail.schedule(RasterDetailView::of(viewOf(4000, 300, QPointF(2500, 2500), 1.0)), true, &server, nullptr),
                 OrthomosaicDetailTiles::Schedule::Nothing);
    }

    // A network address in the project never reaches the helper; the user hears why.
    void virtualPathNotRequested()
    {
        FakeTileServer server;
        OrthomosaicDetailTiles detail;
        const QList<OrthomosaicRenderData> layers{layer(1000, 100, QStringLiteral("/vsicurl/http://evil.example/a.tif"))};
        detail.updateSignatures(layers, &server);
        const CanvasViewTransform view = viewOf(400, 300, QPointF(500, 500), 2.0);
        detail.schedule(RasterDetailView::of(view), true, &server, nullptr);
        QStringList refused;
        detail.request(layers, view, utm18(), &server, nullptr, 0, &refused);
        QVERIFY(server.requests.isEmpty());
        QCOMPARE(refused.size(), 1);
        QVERIFY(refused[0].contains(QStringLiteral("no es un archivo local")));
    }

    void localProjectGetsNoDetail()
    {
        FakeTileServer server;
        OrthomosaicDetailTiles detail;
        const QList<OrthomosaicRenderData> layers{layer(1000, 100)};
        const CanvasViewTransform view = viewOf(400, 300, QPointF(500, 500), 2.0);
        detail.schedule(RasterDetailView::of(view), true, &server, nullptr);
        CoordSystemParams local;
        local.setLocal(true);
        detail.request(layers, view, local, &server, nullptr, 0);
        QVERIFY(server.requests.isEmpty());
    }

    void staleReplyIgnored()
    {
        FakeTileServer server;
        OrthomosaicDetailTiles detail;
        const QList<OrthomosaicRenderData> layers{layer(1000, 100)};
        const CanvasViewTransform first = viewOf(400, 300, QPointF(500, 500), 2.0);
        detail.schedule(RasterDetailView::of(first), true, &server, nullptr);
        detail.request(layers, first, utm18(), &server, nullptr, 0);
        const CanvasViewTransform second = viewOf(400, 300, QPointF(510, 500), 2.0);
        detail.schedule(RasterDetailView::of(second), true, &server, nullptr);
        detail.request(layers, second, utm18(), &server, nullptr, 0);
        QCOMPARE(server.requests.size(), 2);
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!detail.tileReady(QStringLiteral("orto1"), 1, image, QPolygonF()));
        QVERIFY(detail.tiles().value(QStringLiteral("orto1")).pending);
        QVERIFY(detail.tileReady(QStringLiteral("orto1"), 2, image, QPolygonF()));
        QVERIFY(!detail.tiles().value(QStringLiteral("orto1")).pending);
    }

    // Retries after 500 and 1000 ms; a third failure ends the attempts until the layer changes.
    void failuresStopAfterThree()
    {
        FakeTileServer server;
        OrthomosaicDetailTiles detail;
        QList<OrthomosaicRenderData> layers{layer(1000, 100)};
        detail.updateSignatures(layers, &server);
        const CanvasViewTransform view = viewOf(400, 300, QPointF(500, 500), 2.0);
        detail.schedule(RasterDetailView::of(view), true, &server, nullptr);
        const QList<int> delays{500, 1000, 0};
        for (int round = 0; round < 3; ++round) {
            detail.request(layers, view, utm18(), &server, nullptr, 0);
            QCOMPARE(server.requests.size(), round + 1);
            QCOMPARE(detail.tileFailed(QStringLiteral("orto1"), server.next - 1), delays[round]);
        }
        detail.request(layers, view, utm18(), &server, nullptr, 0);
        QCOMPARE(server.requests.size(), 3);
        layers[0].image = QImage(120, 120, QImage::Format_ARGB32_Premultiplied);  // a new preview
        QVERIFY(detail.updateSignatures(layers, &server));
        detail.request(layers, view, utm18(), &server, nullptr, 0);
        QCOMPARE(server.requests.size(), 4);
    }

    void fullQueueRetriedWhenFree()
    {
        FakeTileServer server;
        server.full = true;
        OrthomosaicDetailTiles detail;
        const QList<OrthomosaicRenderData> layers{layer(1000, 100)};
        const CanvasViewTransform view = viewOf(400, 300, QPointF(500, 500), 2.0);
        detail.schedule(RasterDetailView::of(view), true, &server, nullptr);
        detail.request(layers, view, utm18(), &server, nullptr, 0);
        QVERIFY(detail.retryPending());
    }

    // The scene shows the preview at once and the sharper tile once the helper delivers it.
    void sceneDrawsPreviewThenDetail()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        FakeTileServer server;
        server.answer = true;
        canvas.setRasterTileServer(&server);
        canvas.setProjectCoordinateSystem(utm18());
        const QList<OrthomosaicRenderData> layers{layer(1000, 100)};
        canvas.setOrthomosaics(&layers);
        canvas.setViewState(QPointF(500, 500), 2.0);
        QImage image = canvas.renderSceneImage();
        QCOMPARE(image.pixelColor(200, 150), QColor(Qt::red));
        QTRY_COMPARE(server.requests.size(), 1);  // after the 180 ms pause
        QTRY_VERIFY(!canvas.orthomosaicDetailTiles().tiles().value(QStringLiteral("orto1")).image.isNull());
        image = canvas.renderSceneImage();
        QCOMPARE(image.pixelColor(200, 150), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestOrthomosaicDetailTiles)
#include "tst_orthomosaicdetailtiles.moc"
