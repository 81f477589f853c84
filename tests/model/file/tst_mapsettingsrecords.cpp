#include "model/file/projectsectionsjson.h"
#include "model/file/restorableproject.h"
#include "model/maps/basemapsettings.h"
#include "model/maps/externalmaplayer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Corva;

namespace {

BasemapSettings basemap(const QByteArray& json)
{
    return BasemapSettings::fromJson(QJsonDocument::fromJson(json).object());
}

} // namespace

// Map-layer records as the project file reads them, with the older and out-of-range values
// that files in the field hold.
class TestMapSettingsRecords : public QObject
{
    Q_OBJECT

private slots:
    void basemapProviderAndOpacity_data();
    void basemapProviderAndOpacity();
    void basemapPrefetchTimeout_data();
    void basemapPrefetchTimeout();
    void basemapTint();
    void tintSurvivesSave_data();
    void tintSurvivesSave();
    void storedPathResolution_data();
    void storedPathResolution();
    void externalLayerRepairs_data();
    void externalLayerRepairs();
    void externalLayerHighlightDefault();
    void restorableFile_data();
    void restorableFile();
};

void TestMapSettingsRecords::basemapProviderAndOpacity_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<double>("opacity");
    QTest::newRow("blankProviderHighOpacity")
        << QByteArray(R"({"provider":"  ","opacity":1.7})") << "bing_aerial" << 1.0;
    QTest::newRow("negativeOpacity") << QByteArray(R"({"opacity":-0.2})") << "bing_aerial" << 0.0;
    QTest::newRow("trimmedProvider") << QByteArray(R"({"provider":" osm "})") << "osm" << 1.0;
}

void TestMapSettingsRecords::basemapProviderAndOpacity()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, provider);
    QFETCH(double, opacity);
    const BasemapSettings b = basemap(json);
    QCOMPARE(b.provider, provider);
    QCOMPARE(b.opacity, opacity);
}

void TestMapSettingsRecords::basemapPrefetchTimeout_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("expected");
    QTest::newRow("exactly1000") << QByteArray(R"({"pdf_prefetch_timeout_ms":1000})") << 1000;
    QTest::newRow("below") << QByteArray(R"({"pdf_prefetch_timeout_ms":250})") << 1000;
    QTest::newRow("above") << QByteArray(R"({"pdf_prefetch_timeout_ms":1001})") << 1001;
    QTest::newRow("missing") << QByteArray(R"({})") << 5000;
}

void TestMapSettingsRecords::basemapPrefetchTimeout()
{
    QFETCH(QByteArray, json);
    QFETCH(int, expected);
    QCOMPARE(basemap(json).pdf_prefetch_timeout_ms, expected);
}

void TestMapSettingsRecords::basemapTint()
{
    const BasemapSettings half = basemap(R"({"tint_color":"#80ff0000"})");
    QVERIFY(half.tint_color.isValid());
    QCOMPARE(half.tint_color.red(), 255);
    QCOMPARE(half.tint_color.alpha(), 128);
    QVERIFY(!basemap(R"({"tint_color":"nocolour"})").tint_color.isValid());
}

void TestMapSettingsRecords::tintSurvivesSave_data()
{
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<QString>("written");
    QTest::newRow("halfTransparentRed") << QColor(255, 0, 0, 128) << "#80ff0000";
    QTest::newRow("almostOpaque") << QColor(16, 40, 24, 254) << "#fe102818";
    QTest::newRow("fullyTransparent") << QColor(1, 2, 3, 0) << "#00010203";
    // Opaque colours keep the six-digit form, so files saved before stay byte for byte.
    QTest::newRow("opaqueKeepsShortForm") << QColor(0xAB, 0xCD, 0xEF) << "#abcdef";
}

void TestMapSettingsRecords::tintSurvivesSave()
{
    QFETCH(QColor, tint);
    QFETCH(QString, written);

    BasemapSettings settings;
    settings.tint_enabled = true;
    settings.tint_color = tint;
    const QJsonObject basemapJson = settings.toJson();
    QCOMPARE(basemapJson.value(QStringLiteral("tint_color")).toString(), written);
    const BasemapSettings basemapBack = BasemapSettings::fromJson(basemapJson);
    QCOMPARE(basemapBack.tint_color.rgba(), tint.rgba());

    ExternalMapLayer layer;
    layer.tint_enabled = true;
    layer.tint_color = tint;
    const QJsonObject layerJson = externalMapLayerToJson(layer);
    QCOMPARE(layerJson.value(QStringLiteral("tint_color")).toString(), written);
    QCOMPARE(externalMapLayerFromJson(layerJson).tint_color.rgba(), tint.rgba());
}

void TestMapSettingsRecords::storedPathResolution_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relativeWithDotDot") << "rasters/../img/orto.tif"
                                        << "/data/p1/img/orto.tif";
    QTest::newRow("absoluteCleaned") << "/srv//img/./a.tif"
                                     << "/srv/img/a.tif";
    QTest::newRow("blank") << "   "
                           << "";
}

void TestMapSettingsRecords::storedPathResolution()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QCOMPARE(projectExternalPathFromJson(QStringLiteral("/data/p1/proyecto.cvx"), stored),
             expected);
}

void TestMapSettingsRecords::externalLayerRepairs_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("maxZoom");
    QTest::addColumn<QString>("quality");
    QTest::addColumn<QString>("crs");
    QTest::addColumn<QString>("version");
    QTest::newRow("zoomZeroQualityKeptAsWritten")
        << QByteArray(R"({"max_zoom":0,"render_quality":" High "})") << 1 << " High "
        << "CRS:84"
        << "1.3.0";
    QTest::newRow("zoomAboveRangeUnknownQuality")
        << QByteArray(R"({"max_zoom":25,"render_quality":"ultra"})") << 22 << "balanced"
        << "CRS:84"
        << "1.3.0";
    QTest::newRow("blankCrsVersionWithBlank")
        << QByteArray(R"({"wms_crs":"  ","wms_version":" 1.1.1"})") << 20 << "balanced"
        << "CRS:84"
        << " 1.1.1";
    QTest::newRow("wrongTypes")
        << QByteArray(R"({"max_zoom":"9","render_quality":3,"wms_crs":7,"wms_version":[]})") << 20
        << "balanced"
        << "CRS:84"
        << "1.3.0";
    QTest::newRow("fractionalZoom")
        << QByteArray(R"({"max_zoom":9.5,"render_quality":"FAST"})") << 20 << "FAST"
        << "CRS:84"
        << "1.3.0";
}

void TestMapSettingsRecords::externalLayerRepairs()
{
    QFETCH(QByteArray, json);
    QFETCH(int, maxZoom);
    QFETCH(QString, quality);
    QFETCH(QString, crs);
    QFETCH(QString, version);
    const ExternalMapLayer l = externalMapLayerFromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(l.max_zoom, maxZoom);
    QCOMPARE(l.render_quality, quality);
    QCOMPARE(l.wms_crs, crs);
    QCOMPARE(l.wms_version, version);
}

void TestMapSettingsRecords::externalLayerHighlightDefault()
{
    const ExternalMapLayer plain = externalMapLayerFromJson(QJsonObject());
    QCOMPARE(plain.highlight_color, QColor(0, 190, 255));
    const ExternalMapLayer bad = externalMapLayerFromJson(
        QJsonDocument::fromJson(R"({"highlight_color":"nocolour"})").object());
    QCOMPARE(bad.highlight_color, QColor(0, 190, 255));
}

void TestMapSettingsRecords::restorableFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("restorable");
    QTest::newRow("missingFile") << QByteArray() << false << false;
    QTest::newRow("jsonWithoutProjectKeys")
        << QByteArray(R"({"nombre":"x","otros":[1]})") << true << false;
    QTest::newRow("truncatedJson") << QByteArray(R"({"lineas_data":[)") << true << false;
    QTest::newRow("arrayRoot") << QByteArray(R"([{"lineas_data":[]}])") << true << false;
    QTest::newRow("project") << QByteArray(R"({"lineas_data":[],"version_guardado":"1.10"})")
                             << true << true;
}

void TestMapSettingsRecords::restorableFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, write);
    QFETCH(bool, restorable);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("proyecto.cvx"));
    if (write) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
    }
    const QJsonObject root = readRestorableProjectFile(path);
    QCOMPARE(!root.isEmpty(), restorable);
    if (restorable)
        QVERIFY(root.value(QStringLiteral("lineas_data")).isArray());
    // A folder in place of the file is no project either.
    QVERIFY(readRestorableProjectFile(dir.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestMapSettingsRecords)
#include "tst_mapsettingsrecords.moc"
