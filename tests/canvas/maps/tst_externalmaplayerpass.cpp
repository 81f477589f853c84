#include "canvas/drawingcanvas.h"
#include "canvas/maps/externalmaplayerpass.h"
#include "canvas/maps/mapserviceaddress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Corva;

namespace {

ExternalMapLayer layer(const QString& name, const QString& url, const QString& type = QStringLiteral("wms"),
                       const QString& layers = QStringLiteral("catastro"))
{
    ExternalMapLayer l;
    l.id = name.toLower();
    l.name = name;
    l.url = url;
    l.service_type = type;
    l.layers = layers;
    return l;
}

// Stands in for the tile subsystem: paints every map layer as a flat colour over the whole
// target (red for the basemap, the layer's tint otherwise) and lets tiles "arrive" on timers.
class FakeTileRenderer : public BasemapLayerRenderer
{
public:
    QStringList registered;
    QStringList drawn;
    QString provider;

    void registerUserProvider(const TileProvider& p) override { registered.append(p.id); }
    void setProvider(const QString& key) override { provider = key; }
    void render(QPainter& painter, const CoordSystemParams&, const BasemapSettings& settings,
                const BasemapViewRequest& request, int quality, bool) override
    {
        QVERIFY(quality == 0);
        QVERIFY(request.target.width() > 0 && request.worldMaxX > request.worldMinX);
        if (!settings.enabled)
            return;
        drawn.append(settings.provider);
        painter.save();
        painter.setOpacity(settings.opacity);
        painter.fillRect(request.target, settings.tint_color.isValid() ? settings.tint_color : QColor(Qt::red));
        painter.restore();
    }
    void sendTiles(int count, int intervalMs)
    {
        for (int i = 0; i < count; ++i)
            QTimer::singleShot(intervalMs * (i + 1), this, [this] { emit tileLoaded(); });
    }
};

} // namespace

class TestExternalMapLayerPass : public QObject
{
    Q_OBJECT

private slots:
    void providerConversion_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("layers");
        QTest::addColumn<int>("maxZoom");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("providerLayers");
        QTest::addColumn<int>("providerZoom");
        QTest::addColumn<int>("pixelRatio");
        QTest::newRow("arcgisCapitals") << "ARCGIS_MAPSERVER" << "3" << 20 << "balanced" << 1 << "show:3" << 20 << 1;
        QTest::newRow("arcgisOperation") << "arcgis_mapserver" << "show:3" << 20 << "balanced" << 1 << "show:3" << 20 << 1;
        QTest::newRow("arcgisEmpty") << "arcgis_mapserver" << "" << 20 << "balanced" << 1 << "" << 20 << 1;
        QTest::newRow("wmsZoomLow") << "wms" << "a" << 0 << "balanced" << 2 << "a" << 1 << 1;
        QTest::newRow("wmsZoomHigh") << "wms" << "a" << 25 << "balanced" << 2 << "a" << 22 << 1;
        QTest::newRow("fastCapsZoom") << "wms" << "a" << 20 << "FAST" << 2 << "a" << 17 << 1;
        QTest::newRow("highDoublesPixels") << "wms" << "a" << 20 << " High " << 2 << "a" << 20 << 2;
    }
    void providerConversion()
    {
        QFETCH(QString, type);
        QFETCH(QString, layers);
        QFETCH(int, maxZoom);
        QFETCH(QString, quality);
        QFETCH(int, kind);
        QFETCH(QString, providerLayers);
        QFETCH(int, providerZoom);
        QFETCH(int, pixelRatio);
        ExternalMapLayer l = layer(QStringLiteral("Catastro"), QStringLiteral(" https://geo.example.pe/wms "), type, layers);
        l.max_zoom = maxZoom;
        l.render_quality = quality;
        l.wms_crs = QStringLiteral(" ");
        l.wms_version.clear();
        const TileProvider p = tileProviderFromExternalMapLayer(l);
        QCOMPARE(p.id, QStringLiteral("external_layer_catastro"));
        QCOMPARE(p.url, QStringLiteral("https://geo.example.pe/wms"));
        QCOMPARE(p.attribution, QStringLiteral("Catastro"));
        QCOMPARE(p.service_kind, kind);
        QCOMPARE(p.layers, providerLayers);
        QCOMPARE(p.max_zoom, providerZoom);
        QCOMPARE(p.pixel_ratio, pixelRatio);
        if (kind == 2) {
            QCOMPARE(p.wms_crs, QStringLiteral("CRS:84"));
            QCOMPARE(p.wms_version, QStringLiteral("1.3.0"));
            QCOMPARE(p.image_format, QStringLiteral("image/png"));
        }
    }

    // Addresses from a project file: only the web's schemes, and nothing on this machine or
    // the local network unless the user approved that host.
    void serviceAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("needsConsent");
        QTest::newRow("https") << "https://tiles.example.com/{z}/{x}/{y}.png" << true << false;
        QTest::newRow("http") << "http://172.32.0.1/wms" << true << false;
        QTest::newRow("subdomainTemplate") << "https://{s}.tile.example.org/{z}/{x}/{y}.png" << true << false;
        QTest::newRow("templateOnly") << "https://{s}/{z}.png" << false << true;
        QTest::newRow("ftp") << "ftp://example.com/map" << false << false;
        QTest::newRow("file") << "file:///etc/passwd" << false << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false;
        QTest::newRow("noHost") << "http:///wms" << false << false;
        QTest::newRow("blank") << "   " << false << false;
        QTest::newRow("localhost") << "http://localhost:8080/wms" << false << true;
        QTest::newRow("subLocalhost") << "http://tiles.localhost/wms" << false << true;
        QTest::newRow("loopback") << "http://127.0.0.1/wms" << false << true;
        QTest::newRow("loopbackShort") << "http://127.1/wms" << false << true;
        QTest::newRow("loopbackDecimal") << "http://2130706433/wms" << false << true;
        QTest::newRow("loopbackHex") << "http://0x7f000001/wms" << false << true;
        QTest::newRow("unspecified") << "http://0.0.0.0/wms" << false << true;
        QTest::newRow("private10") << "http://10.1.2.3/wms" << false << true;
        QTest::newRow("private172") << "http://172.16.0.1/wms" << false << true;
        QTest::newRow("private192") << "https://192.168.1.1/arcgis" << false << true;
        QTest::newRow("linkLocalMetadata") << "http://169.254.169.254/latest" << false << true;
        QTest::newRow("sharedSpace") << "http://100.64.0.1/" << false << true;
        QTest::newRow("ipv6Loopback") << "http://[::1]/wms" << false << true;
        QTest::newRow("ipv6LinkLocal") << "http://[fe80::1]/wms" << false << true;
        QTest::newRow("ipv6UniqueLocal") << "http://[fd12::1]/wms" << false << true;
        QTest::newRow("ipv6Mapped") << "http://[::ffff:127.0.0.1]/wms" << false << true;
        QTest::newRow("ipv6Global") << "http://[2001:db8::1]/wms" << true << false;
    }
    void serviceAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QFETCH(bool, needsConsent);
        const MapServiceAddressCheck check = checkMapServiceAddress(url);
        QCOMPARE(check.allowed, allowed);
        QCOMPARE(check.needsConsent, needsConsent);
        QCOMPARE(check.message.isEmpty(), allowed);
        if (needsConsent)
            QVERIFY(checkMapServiceAddress(url, {check.host}).allowed);
    }

    void layersToDraw()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Peru));
        QList<ExternalMapLayer> layers{
            layer(QStringLiteral("Zonas"), QStringLiteral("https://a.example/wms")),
            layer(QStringLiteral("Árboles"), QStringLiteral("https://b.example/wms")),
            layer(QStringLiteral("Bajo"), QStringLiteral("https://c.example/wms")),
            layer(QStringLiteral("Oculta"), QStringLiteral("https://d.example/wms")),
            layer(QStringLiteral("SinCapas"), QStringLiteral("https://e.example/wms"), QStringLiteral(" WMS "), QStringLiteral(" ")),
            layer(QStringLiteral("Router"), QStringLiteral("http://192.168.0.1/wms")),
            layer(QStringLiteral("Esri"), QStringLiteral("https://f.example/MapServer"), QStringLiteral("arcgis_mapserver"), QString()),
        };
        layers[2].draw_order = -1;
        layers[3].is_visible = false;
        layers[6].draw_order = 5;
        QStringList refused;
        const QList<int> order = externalMapLayersToDraw(layers, {}, &refused);
        // Draw order first, then names in locale order ("Árboles" before "Zonas").
        QCOMPARE(order, QList<int>({2, 1, 0, 6}));
        QCOMPARE(refused.size(), 1);
        QVERIFY(refused.first().contains(QStringLiteral("192.168.0.1")));
        QCOMPARE(externalMapLayersToDraw(layers, {QStringLiteral("192.168.0.1")}).size(), 5);
    }

    void layerSettings()
    {
        ExternalMapLayer l = layer(QStringLiteral("A"), QStringLiteral("https://a.example/wms"));
        l.opacity = 1.5;
        QCOMPARE(externalLayerPassSettings(l).opacity, 1.0);
        l.opacity = -0.2;
        QCOMPARE(externalLayerPassSettings(l).opacity, 0.0);
        l.tint_enabled = true;
        QVERIFY(!externalLayerPassSettings(l).tint_enabled);  // no valid colour
        l.tint_color = Qt::blue;
        QVERIFY(externalLayerPassSettings(l).tint_enabled);
        QCOMPARE(externalLayerPassSettings(l).provider, QStringLiteral("external_layer_a"));
        QVERIFY(!externalLayerPassSettings(l).warn_on_approximate_datum);
    }

    // The scene paints the layers the project may use; one on the local network is neither
    // registered with the tile subsystem nor drawn until the user approves its host.
    void sceneDrawsOnlyUsableLayers()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        FakeTileRenderer tiles;
        canvas.setBasemapLayerRenderer(&tiles);
        canvas.setProjectCoordinateSystem(CoordSystemParams{});
        QList<ExternalMapLayer> layers{layer(QStringLiteral("Intranet"), QStringLiteral("http://10.0.0.5/wms"))};
        layers[0].tint_enabled = true;
        layers[0].tint_color = QColor(0, 0, 255);
        canvas.setExternalMapLayers(&layers);
        QVERIFY(tiles.registered.isEmpty());
        QCOMPARE(canvas.refusedMapServiceMessages().size(), 1);
        QImage image = canvas.renderSceneImage();
        QCOMPARE(image.pixelColor(200, 150), canvas.backgroundColor());
        QVERIFY(tiles.drawn.isEmpty());

        canvas.setApprovedMapServiceHosts({QStringLiteral("10.0.0.5")});
        QCOMPARE(tiles.registered, QStringList{QStringLiteral("external_layer_intranet")});
        image = canvas.renderSceneImage();
        QCOMPARE(image.pixelColor(200, 150), QColor(0, 0, 255));
    }

    // The basemap is drawn under the external layers, at its opacity, only when shown.
    void basemapUnderLayers()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        FakeTileRenderer tiles;
        canvas.setBasemapLayerRenderer(&tiles);
        QCOMPARE(tiles.provider, QStringLiteral("bing_aerial"));
        canvas.setSatelliteOpacity(1.0);
        canvas.setShowSatelliteMap(true);
        QImage image = canvas.renderSceneImage();
        QVERIFY(tiles.drawn.isEmpty());  // no valid coordinate system yet
        canvas.setProjectCoordinateSystem(CoordSystemParams{});
        image = canvas.renderSceneImage();
        QCOMPARE(tiles.drawn, QStringList{QStringLiteral("bing_aerial")});
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
    }

    // Ten tiles 20 ms apart cost one scene rebuild, 80 ms after the last one.
    void tileBurstRebuildsOnce()
    {
        DrawingCanvas canvas;
        FakeTileRenderer tiles;
        canvas.setBasemapLayerRenderer(&tiles);
        QSignalSpy refresh(canvas.tileRefreshTimer(), &QTimer::timeout);
        QElapsedTimer clock;
        clock.start();
        tiles.sendTiles(10, 20);
        QTRY_COMPARE_WITH_TIMEOUT(refresh.count(), 1, 2000);
        QVERIFY(clock.elapsed() >= 10 * 20 + 80);
        QTest::qWait(120);
        QCOMPARE(refresh.count(), 1);
        canvas.setBasemapLayerRenderer(nullptr);
        emit tiles.tileLoaded();
        QVERIFY(!canvas.tileRefreshTimer()->isActive());
    }
};

QTEST_MAIN(TestExternalMapLayerPass)
#include "tst_externalmaplayerpass.moc"
