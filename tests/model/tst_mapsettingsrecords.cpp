#include "model/basemapsettings.h"
#include "model/file/projectsectionsjson.h"

#include <QJsonDocument>
#include <QJsonObject>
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
    void storedPathResolution_data();
    void storedPathResolution();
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

QTEST_GUILESS_MAIN(TestMapSettingsRecords)
#include "tst_mapsettingsrecords.moc"
