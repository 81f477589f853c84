#include "app/appconfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using Corva::AppConfig;
using Corva::BasemapConfig;
using Corva::CustomMapProviderConfig;

class TestMapProviders : public QObject
{
    Q_OBJECT
private slots:
    void basemapReading();
    void basemapWriting_data();
    void basemapWriting();
    void setLastBasemapNormalises();
    void providersFromFile_data();
    void providersFromFile();
    void duplicateKeyReplacesInPlace();
    void maxZoomAndDefaults_data();
    void maxZoomAndDefaults();
    void removeProvider_data();
    void removeProvider();
};

void TestMapProviders::basemapReading()
{
    BasemapConfig fallback;
    fallback.provider = QStringLiteral("google_satellite");
    fallback.enabled = true;
    const BasemapConfig read =
        AppConfig::basemapConfigFromJson(QJsonObject{{"enabled", true},
                                                     {"provider", "  "},
                                                     {"opacity", 1.7},
                                                     {"pdf_prefetch_timeout_ms", 200}},
                                         fallback);
    QCOMPARE(read.enabled, false);
    QCOMPARE(read.provider, QStringLiteral("google_satellite"));
    QCOMPARE(read.opacity, 1.0);
    QCOMPARE(read.pdfPrefetchTimeoutMs, 1000);
    QCOMPARE(read.warnOnApproximateDatum, true);

    const BasemapConfig empty = AppConfig::basemapConfigFromJson(QJsonObject(), fallback);
    QCOMPARE(empty.enabled, false);
    QCOMPARE(empty.provider, fallback.provider);
}

void TestMapProviders::basemapWriting_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QString>("writtenProvider");
    QTest::addColumn<double>("writtenOpacity");
    QTest::newRow("emptyProviderNegativeOpacity") << "" << -0.5 << "bing_aerial" << 0.0;
    QTest::newRow("keepsCase") << " Esri_World " << 0.25 << "Esri_World" << 0.25;
    QTest::newRow("nanOpacity") << "osm" << qQNaN() << "osm" << 1.0;
}

void TestMapProviders::basemapWriting()
{
    QFETCH(QString, provider);
    QFETCH(double, opacity);
    QFETCH(QString, writtenProvider);
    QFETCH(double, writtenOpacity);
    BasemapConfig config;
    config.enabled = true;
    config.provider = provider;
    config.opacity = opacity;
    const QJsonObject json = AppConfig::basemapConfigToJson(config);
    QCOMPARE(json.value("provider").toString(), writtenProvider);
    QCOMPARE(json.value("opacity").toDouble(), writtenOpacity);
    QCOMPARE(json.value("enabled").toBool(), false);
}

void TestMapProviders::setLastBasemapNormalises()
{
    AppConfig config;
    config.lastBasemap.provider = QStringLiteral("osm");
    BasemapConfig in;
    in.enabled = true;
    in.provider = QString();
    in.opacity = 3.0;
    in.pdfPrefetchTimeoutMs = 10;
    in.warnOnApproximateDatum = false;
    config.setLastBasemapConfig(in);
    QCOMPARE(config.lastBasemap.enabled, false);
    QCOMPARE(config.lastBasemap.provider, QStringLiteral("osm"));
    QCOMPARE(config.lastBasemap.opacity, 1.0);
    QCOMPARE(config.lastBasemap.pdfPrefetchTimeoutMs, 1000);
    QCOMPARE(config.lastBasemap.warnOnApproximateDatum, false);
}

void TestMapProviders::providersFromFile_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("serviceType");
    QTest::newRow("wmsWithoutLayersDropped")
        << R"({"key":"a","name":"A","url":"https://a"})" << 0 << "";
    QTest::newRow("arcgisWithoutLayersKept")
        << R"({"key":"a","name":"A","url":"https://a","service_type":"ArcGIS"})" << 1
        << "arcgis_mapserver";
    QTest::newRow("mapserverWord")
        << R"({"key":"a","name":"A","url":"https://a","service_type":" MapServer "})" << 1
        << "arcgis_mapserver";
    QTest::newRow("wmsComplete")
        << R"({"key":" a ","name":"A","url":"https://a","layers":"l","service_type":"tms"})" << 1
        << "wms";
    QTest::newRow("notAnObject") << R"("texto")" << 0 << "";
    QTest::newRow("blankKey") << R"({"key":"  ","name":"A","url":"https://a","layers":"l"})" << 0
                              << "";
}

void TestMapProviders::providersFromFile()
{
    QFETCH(QString, entry);
    QFETCH(int, count);
    QFETCH(QString, serviceType);
    AppConfig config;
    const QByteArray doc =
        "{\"external_services\":{\"custom_map_providers\":[" + entry.toUtf8() + "]}}";
    config.applyGlobalJson(QJsonDocument::fromJson(doc).object());
    QCOMPARE(config.customMapProviders.size(), count);
    if (count == 1) {
        QCOMPARE(config.customMapProviders.first().serviceType, serviceType);
        QCOMPARE(config.customMapProviders.first().key, QStringLiteral("a"));
    }
}

void TestMapProviders::duplicateKeyReplacesInPlace()
{
    AppConfig config;
    config.applyGlobalJson(QJsonDocument::fromJson(R"({"external_services":{"custom_map_providers":[
        {"key":"a","name":"Primero","url":"https://1","layers":"l"},
        {"key":"b","name":"B","url":"https://b","layers":"l"},
        {"key":"a","name":"Segundo","url":"https://2","layers":"m"}]}})")
                               .object());
    QCOMPARE(config.customMapProviders.size(), 2);
    QCOMPARE(config.customMapProviders.at(0).name, QStringLiteral("Segundo"));
    QCOMPARE(config.customMapProviders.at(0).url, QStringLiteral("https://2"));
    QCOMPARE(config.customMapProviders.at(1).key, QStringLiteral("b"));
}

void TestMapProviders::maxZoomAndDefaults_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("maxZoom");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("crs");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("zoomZero") << R"("max_zoom":0)" << 1 << "1.3.0"
                              << "CRS:84" << true;
    QTest::newRow("zoomThirty") << R"("max_zoom":30)" << 22 << "1.3.0"
                                << "CRS:84" << true;
    QTest::newRow("emptyVersion") << R"("wms_version":"")" << 20 << "1.3.0"
                                  << "CRS:84" << true;
    QTest::newRow("ownValues")
        << R"("wms_version":"1.1.1","wms_crs":"EPSG:4326","transparent":false)" << 20 << "1.1.1"
        << "EPSG:4326" << false;
}

void TestMapProviders::maxZoomAndDefaults()
{
    QFETCH(QString, extra);
    QFETCH(int, maxZoom);
    QFETCH(QString, version);
    QFETCH(QString, crs);
    QFETCH(bool, transparent);
    const QByteArray doc = "{\"key\":\"a\",\"name\":\"A\",\"url\":\"https://a\",\"layers\":\"l\"," +
                           extra.toUtf8() + "}";
    const CustomMapProviderConfig c =
        AppConfig::customMapProviderFromJson(QJsonDocument::fromJson(doc).object());
    QCOMPARE(c.maxZoom, maxZoom);
    QCOMPARE(c.wmsVersion, version);
    QCOMPARE(c.wmsCrs, crs);
    QCOMPARE(c.transparent, transparent);
    // What is written reads back the same.
    QCOMPARE(AppConfig::customMapProviderFromJson(AppConfig::customMapProviderToJson(c)), c);
}

void TestMapProviders::removeProvider_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("removed");
    QTest::newRow("spacesAround") << "  ign  " << true;
    QTest::newRow("otherCase") << "IGN" << false;
    QTest::newRow("blank") << "   " << false;
}

void TestMapProviders::removeProvider()
{
    QFETCH(QString, key);
    QFETCH(bool, removed);
    AppConfig config;
    CustomMapProviderConfig c;
    c.key = QStringLiteral("ign");
    c.name = QStringLiteral("IGN");
    c.url = QStringLiteral("https://ign");
    c.layers = QStringLiteral("l");
    config.addOrReplaceCustomMapProvider(c);
    QCOMPARE(config.removeCustomMapProvider(key), removed);
    QCOMPARE(config.customMapProviders.size(), removed ? 0 : 1);
}

QTEST_GUILESS_MAIN(TestMapProviders)
#include "tst_mapproviders.moc"
