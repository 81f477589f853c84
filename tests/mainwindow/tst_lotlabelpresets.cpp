#include "app/appconfig.h"
#include "mainwindow/lotlabelpresets.h"
#include "mainwindow/recentprojects.h"
#include "mainwindow/windowdefaults.h"
#include "model/project/project.h"

#include <QJsonObject>
#include <QTest>

using namespace Corva;

class TestLotLabelPresets : public QObject
{
    Q_OBJECT

private slots:
    void builtInFirstAndOnce();
    void lookup();
    void windowDefaultsUseDefaultPreset();
};

namespace {

QJsonObject preset(const QString& id, const QString& name, const QString& global)
{
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"fonts", QJsonObject{{"global", global}}},
                       {"colors", QJsonObject{{"vertex", "#FF0000"}, {"malo", "no-color"}}}};
}

} // namespace

void TestLotLabelPresets::builtInFirstAndOnce()
{
    const QJsonArray stored{preset("corvantis-arial", "Otra", "Courier"),
                            preset(" tecnica ", " Técnica ", "Liberation Sans"),
                            preset("tecnica", "Duplicada", "X"),
                            preset("", "Sin id", "X"),
                            preset("sin-nombre", " ", "X")};
    const QList<LotLabelFontPreset> presets = lotLabelFontPresetsFromJson(stored);
    QCOMPARE(presets.size(), 2);
    QCOMPARE(presets.at(0).id, QStringLiteral("corvantis-arial"));
    QCOMPARE(presets.at(0).name, QStringLiteral("Arial Corvantis"));
    QVERIFY(presets.at(0).builtIn);
    QCOMPARE(presets.at(0).fonts, LotLabelFonts());
    QCOMPARE(presets.at(1).id, QStringLiteral("tecnica"));
    QCOMPARE(presets.at(1).name, QStringLiteral("Técnica"));
    QCOMPARE(presets.at(1).fonts.global, QStringLiteral("Liberation Sans"));
    QCOMPARE(presets.at(1).colors.size(), 1);
    QCOMPARE(presets.at(1).colors.value("vertex"), QColor(Qt::red));
}

void TestLotLabelPresets::lookup()
{
    const QList<LotLabelFontPreset> presets =
        lotLabelFontPresetsFromJson({preset("tecnica", "Técnica", "Liberation Serif")});
    QCOMPARE(lotLabelFontPresetFonts(presets, "tecnica").global, QStringLiteral("Liberation Serif"));
    QCOMPARE(lotLabelFontPresetById(presets, QString()).id, QStringLiteral("corvantis-arial"));
    QCOMPARE(lotLabelFontPresetById(presets, "no-existe").id, QStringLiteral("corvantis-arial"));
    QCOMPARE(lotLabelFontPresetById({}, "no-existe").id, QStringLiteral("corvantis-arial"));
}

void TestLotLabelPresets::windowDefaultsUseDefaultPreset()
{
    AppConfig* config = AppConfig::instance();
    config->lotLabelFontPresets = QJsonArray{preset("tecnica", "Técnica", "Liberation Mono")};
    config->lotLabelFontPresetsSeeded = 2;
    config->lotLabelFontDefaultPreset = QStringLiteral("tecnica");
    config->lastBasemap.provider = QStringLiteral("  ");
    config->lastBasemap.opacity = 0.3;
    config->lastBasemap.pdfPrefetchTimeoutMs = 10;
    Project p;
    seedWindowDefaults(p);
    QCOMPARE(p.lot_label_fonts.global, QStringLiteral("Liberation Mono"));
    QCOMPARE(p.basemap_settings.provider, QStringLiteral("bing_aerial"));
    QCOMPARE(p.basemap_settings.opacity, 1.0);
    QCOMPARE(p.basemap_settings.pdf_prefetch_timeout_ms, 1000);
    QVERIFY(!p.basemap_settings.enabled);
    QVERIFY(!p.modified);
}

QTEST_MAIN(TestLotLabelPresets)
#include "tst_lotlabelpresets.moc"
