#include "model/maps/custommapproviderconfig.h"
#include "model/maps/orthomosaiclayer.h"
#include "model/maps/pointcloudlayer.h"
#include "model/entities/roadcrosssectionrecord.h"
#include "model/maps/terrain/terrainbuilder.h"
#include "model/maps/terrain/terrainrasterlayer.h"
#include "model/maps/terrain/terrainrasterrenderdata.h"

#include <QtTest>

#include <limits>

using namespace Corva;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

class TestBackgroundRecords : public QObject
{
    Q_OBJECT

private slots:
    void rasterDefaults()
    {
        const TerrainRasterLayer r;
        QVERIFY(r.is_visible);
        QCOMPARE(r.opacity, 1.0);
        QVERIFY(r.hillshade_enabled);
        QCOMPARE(r.render_mode, 3);
        QCOMPARE(r.hillshade_azimuth_deg, 315.0);
        QCOMPARE(r.hillshade_altitude_deg, 45.0);
        QCOMPARE(r.hillshade_z_factor, 1.0);
        QCOMPARE(r.hillshade_intensity, 1.0);
        QCOMPARE(r.classification_interval, 100.0);
        QVERIFY(r.classification_origin_automatic);
        QCOMPARE(presetName(r.colormap_preset), QStringLiteral("Terrain"));
        QCOMPARE(presetName(ColormapPreset::Grayscale), QStringLiteral("Grayscale"));
        QCOMPARE(presetName(static_cast<ColormapPreset>(42)), QStringLiteral("Terrain"));
    }

    void rasterStoredRanges_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("zFactor");
        QTest::addColumn<double>("intensity");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("outOfRange")
            << 1.7 << 400.0 << kNaN << -2.0 << 1.5 << 0.0 << QList<double>{1, 360, 45, 1, 1, 100};
        QTest::newRow("belowRange")
            << -0.5 << -10.0 << -1.0 << kInf << -1.0 << -5.0 << QList<double>{0, 0, 0, 1, 0, 100};
        QTest::newRow("nonFinite")
            << kNaN << kInf << kInf << kNaN << kNaN << kNaN << QList<double>{0, 315, 45, 1, 1, 100};
        QTest::newRow("positiveInfinityOpacity")
            << kInf << 90.0 << 30.0 << 2.0 << 0.5 << 10.0 << QList<double>{1, 90, 30, 2, 0.5, 10};
    }
    void rasterStoredRanges()
    {
        QFETCH(double, opacity);
        QFETCH(double, azimuth);
        QFETCH(double, altitude);
        QFETCH(double, zFactor);
        QFETCH(double, intensity);
        QFETCH(double, interval);
        QFETCH(QList<double>, expected);
        TerrainRasterLayer r;
        r.opacity = opacity;
        r.hillshade_azimuth_deg = azimuth;
        r.hillshade_altitude_deg = altitude;
        r.hillshade_z_factor = zFactor;
        r.hillshade_intensity = intensity;
        r.classification_interval = interval;
        r.classification_origin = kNaN;
        const TerrainRasterLayer s = r.sanitizedForStorage();
        QCOMPARE(s.opacity, expected.at(0));
        QCOMPARE(s.hillshade_azimuth_deg, expected.at(1));
        QCOMPARE(s.hillshade_altitude_deg, expected.at(2));
        QCOMPARE(s.hillshade_z_factor, expected.at(3));
        QCOMPARE(s.hillshade_intensity, expected.at(4));
        QCOMPARE(s.classification_interval, expected.at(5));
        QCOMPARE(s.classification_origin, 0.0);
    }

    void rasterBoundsAndLoaded()
    {
        TerrainRasterRenderData r;
        QVERIFY(r.bounds().isEmpty());
        r.min_x = 10;
        r.max_x = 20;
        r.min_y = 5;
        r.max_y = 5;
        QVERIFY(r.bounds().isNull());
        r.max_y = 15;
        QCOMPARE(r.bounds(), QRectF(10, 5, 10, 10));
        QVERIFY(!r.isLoaded());
        r.grid.samples = {1.0f, 2.0f, 3.0f, 4.0f};
        r.grid.width = 2;
        r.grid.height = 2;
        r.image = QImage(2, 2, QImage::Format_ARGB32);
        r.footprint = QPolygonF(QRectF(10, 5, 10, 10));
        r.extent = r.bounds();
        QCOMPARE(r.footprint.size(), 5); // a closed rectangle polygon: not the four corners
        QVERIFY(!r.isLoaded());
        r.footprint.removeLast();
        QVERIFY(r.isLoaded());
        // A copy shares the pixels.
        const TerrainRasterRenderData copy = r;
        QCOMPARE(copy.image.constBits(), r.image.constBits());
    }

    void pointCloudDefaultsAndRanges_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("stored");
        QTest::newRow("large") << 12.0 << 8.0;
        QTest::newRow("small") << 0.2 << 0.5;
        QTest::newRow("nan") << kNaN << 0.5;
        QTest::newRow("inRange") << 3.0 << 3.0;
    }
    void pointCloudDefaultsAndRanges()
    {
        QFETCH(double, size);
        QFETCH(double, stored);
        PointCloudLayer c;
        QCOMPARE(c.opacity, 0.85);
        QCOMPARE(c.point_size, 1.4);
        QCOMPARE(c.color_mode, 0);
        QCOMPARE(c.solid_color, QColor(82, 196, 255));
        c.point_size = size;
        c.opacity = 3;
        const PointCloudLayer s = c.sanitizedForStorage();
        QCOMPARE(s.point_size, stored);
        QCOMPARE(s.opacity, 1.0);
    }

    void pointCloudBounds()
    {
        PointCloudLayer c;
        c.min_x = c.max_x = 4;
        c.min_y = c.max_y = 6;
        QVERIFY(c.bounds().isNull());
        c.point_count = 1;
        QCOMPARE(c.bounds().topLeft(), QPointF(4, 6));
        c.max_x = 3;
        QVERIFY(c.bounds().isNull());
    }

    void manualWorldQuad_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QPolygonF>("quad");
        QTest::addColumn<bool>("valid");
        const QPolygonF square({QPointF(0, 0), QPointF(10, 0), QPointF(10, 5), QPointF(0, 5)});
        QTest::newRow("square") << true << square << true;
        QTest::newRow("notManual") << false << square << false;
        QTest::newRow("threeCorners")
            << true << QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1)}) << false;
        QTest::newRow("collinear")
            << true << QPolygonF({QPointF(0, 0), QPointF(1, 1), QPointF(2, 2), QPointF(3, 3)})
            << false;
        QTest::newRow("nonFinite")
            << true << QPolygonF({QPointF(0, 0), QPointF(kNaN, 0), QPointF(10, 5), QPointF(0, 5)})
            << false;
    }
    void manualWorldQuad()
    {
        QFETCH(bool, manual);
        QFETCH(QPolygonF, quad);
        QFETCH(bool, valid);
        OrthomosaicLayer o;
        o.manual_placement = manual;
        o.manual_world_quad = quad;
        QCOMPARE(o.hasManualWorldQuad(), valid);
    }

    void roadSectionDefaults()
    {
        const RoadCrossSectionRecord r;
        QCOMPARE(r.source_type, QStringLiteral("manual"));
        QCOMPARE(r.profile_type, QStringLiteral("simple_basic"));
        QCOMPARE(normalizedRoadCrossSectionProfileType(QStringLiteral(" Avanzada ")),
                 QStringLiteral("advanced"));
        QCOMPARE(normalizedRoadCrossSectionProfileType(QStringLiteral("avanzado")),
                 QStringLiteral("advanced"));
        QCOMPARE(normalizedRoadCrossSectionProfileType(QStringLiteral("otro")),
                 QStringLiteral("simple_basic"));
    }

    void workflowDefaults()
    {
        const TerrainWorkflowSettings s = TerrainBuilder::defaultWorkflowSettings();
        QCOMPARE(s.interval, 1.0);
        QCOMPARE(s.index_interval, 5.0);
        QCOMPARE(s.smooth_iterations, 1);
        QCOMPARE(s.min_points, 10);
        QCOMPARE(s.min_length, 15.0);
        QCOMPARE(s.filter_method, QStringLiteral("gaussian"));
        QCOMPARE(s.filter_strength, 2.0);
        QCOMPARE(s.max_labels_per_contour, 2);
        QCOMPARE(s.interpolation_cell_size, 1.0);
        QCOMPARE(s.interpolation_power, 2);
        QCOMPARE(s.contour_area_type, TerrainContourAreaType::None);
    }

    void workflowSanitised()
    {
        TerrainWorkflowSettings s;
        s.interval = 0.001;
        s.index_interval = 0.0;
        s.smooth_iterations = 20;
        s.min_points = 0;
        s.filter_method = QStringLiteral(" MEDIANA ");
        s.filter_strength = kNaN;
        s.max_labels_per_contour = 0;
        s.interpolation_cell_size = 0.0;
        s.interpolation_power = 12;
        const TerrainWorkflowSettings t = TerrainBuilder::sanitizedWorkflowSettings(s);
        QCOMPARE(t.interval, 0.01);
        QCOMPARE(t.index_interval, 0.01);
        QCOMPARE(t.smooth_iterations, 8);
        QCOMPARE(t.min_points, 2);
        QCOMPARE(t.filter_method, QStringLiteral("mediana"));
        QCOMPARE(t.filter_strength, 0.1);
        QCOMPARE(t.max_labels_per_contour, 1);
        QCOMPARE(t.interpolation_cell_size, 0.1);
        QCOMPARE(t.interpolation_power, 8);
        s.filter_method = QStringLiteral("bilateral");
        QCOMPARE(TerrainBuilder::sanitizedWorkflowSettings(s).filter_method,
                 QStringLiteral("gaussian"));
    }

    void customProvider_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("serviceKind");
        QTest::addColumn<int>("maxZoom");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("crs");
        QTest::newRow("arcgisCapitals") << QJsonObject{{"key", " catastro "},
                                                       {"service_type", "ARCGIS_MAPSERVER"},
                                                       {"max_zoom", 30}}
                                        << 1 << 22 << "png32"
                                        << "CRS:84";
        QTest::newRow("wmsBlankCrs") << QJsonObject{{"key", "k"},
                                                    {"service_type", "wms"},
                                                    {"wms_crs", "  "},
                                                    {"max_zoom", 0}}
                                     << 2 << 1 << "image/png"
                                     << "CRS:84";
        QTest::newRow("wmsOwnCrs")
            << QJsonObject{{"key", "k"}, {"wms_crs", "EPSG:32718"}} << 2 << 20 << "image/png"
            << "EPSG:32718";
    }
    void customProvider()
    {
        QFETCH(QJsonObject, json);
        QFETCH(int, serviceKind);
        QFETCH(int, maxZoom);
        QFETCH(QString, format);
        QFETCH(QString, crs);
        const CustomMapProviderConfig config = CustomMapProviderConfig::fromJson(json);
        const TileProvider p = config.toTileProvider();
        QCOMPARE(p.service_kind, serviceKind);
        QCOMPARE(p.max_zoom, maxZoom);
        QCOMPARE(p.image_format, format);
        QCOMPARE(p.wms_crs, crs);
        QCOMPARE(p.id, json.value("key").toString().trimmed());
        QCOMPARE(p.wms_version, QStringLiteral("1.3.0"));
        QVERIFY(p.transparent);
        QCOMPARE(p.revision, 1);
    }

    void customProviderRoundTrip()
    {
        CustomMapProviderConfig c;
        c.key = QStringLiteral("ign");
        c.name = QStringLiteral("IGN");
        c.url = QStringLiteral("https://example.org/wms");
        c.max_zoom = 18;
        c.transparent = false;
        const CustomMapProviderConfig back = CustomMapProviderConfig::fromJson(c.toJson());
        QCOMPARE(back.key, c.key);
        QCOMPARE(back.url, c.url);
        QCOMPARE(back.max_zoom, 18);
        QVERIFY(!back.transparent);
    }

    void providerFactories()
    {
        const TileProvider g = makeGoogleProvider(QStringLiteral("g"), QStringLiteral("G"),
                                                  QStringLiteral("satellite"), 22);
        QVERIFY(g.uses_google_map_tiles_api && g.requires_user_api_key);
        QCOMPARE(g.map_type, QStringLiteral("satellite"));
        QCOMPARE(g.max_zoom, 22);
        const TileProvider w = makeWmsProvider(QStringLiteral("w"), QString(), QString(), QString(),
                                               QString(), QStringLiteral("CRS:84"), 20, true);
        QCOMPARE(w.service_kind, 2);
        QCOMPARE(w.image_format, QStringLiteral("image/png"));
    }
};

QTEST_GUILESS_MAIN(TestBackgroundRecords)
#include "tst_backgroundrecords.moc"
