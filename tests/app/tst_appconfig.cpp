#include "app/appconfig.h"
#include "app/lotlabelpresetseeding.h"
#include "common/fakecredentialstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using Corva::AppConfig;

namespace {

QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QJsonObject readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(f.readAll()).object();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestAppConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void uiLanguage_data();
    void uiLanguage();
    void canvasBackendAndMenuTheme_data();
    void canvasBackendAndMenuTheme();
    void layerSubtypesDropBlanksAndCaseDuplicates();
    void altTablePresentation_data();
    void altTablePresentation();

    void overrideFolderIsTrimmedAndCleaned();
    void localFileOutsideBundleIsPerUser();
    void localFileInsideBundleSitsWithGlobal();
    void legacyLocalFileIsReadThenLeftAlone();

    void coordSystemReading_data();
    void coordSystemReading();
    void coordSystemWriting();
    void globalArrayResetsMostSettings();
    void templatesByModeKeepsOnlyNonEmptyStrings();
    void customCountryLabelsTolerateWrongTypes();

    void localIntegers_data();
    void localIntegers();
    void scaleModeFollowsPercentWhenMissing_data();
    void scaleModeFollowsPercentWhenMissing();
    void seededFlagAsBoolReadsLevelOne();
    void presetsKeepLevelWithoutSeeder();
    void presetsSeededWhenSeederRegistered();
    void defaultPresetOmittedWhenEmpty();
    void snapFlagsKeepCurrentWhenMissing();

    void globalRoundTripThroughFiles();
    void localRoundTripThroughFiles();
    void unparsableFileIsSetAside();
    void failedSaveIsReportedAndKeepsOldFile_data();
    void failedSaveIsReportedAndKeepsOldFile();

    void apiKeyNeverInFile();
    void legacyApiKeyMovesToStore();
    void apiKeyComesFromStore();

private:
    QTemporaryDir* m_dir = nullptr;
    std::shared_ptr<FakeCredentialStore> m_store;
    std::unique_ptr<AppConfig> makeConfig();
};

std::unique_ptr<AppConfig> TestAppConfig::makeConfig()
{
    auto config = std::make_unique<AppConfig>();
    config->setCredentialStore(m_store);
    return config;
}

void TestAppConfig::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    qputenv("CORVANTIS_CONFIG_DIR", m_dir->path().toUtf8());
    m_store = std::make_shared<FakeCredentialStore>();
    Corva::setLotLabelPresetSeeder({});
}

void TestAppConfig::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

void TestAppConfig::uiLanguage_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("englishCapitals") << "es"
                                     << "ENGLISH"
                                     << "en";
    QTest::newRow("espanolAccent") << "en" << QString::fromUtf8("Español") << "es";
    QTest::newRow("spanish") << "en"
                             << " spanish "
                             << "es";
    QTest::newRow("localeEsPe") << "en"
                                << "es-PE"
                                << "es";
    QTest::newRow("localeEnUs") << "es"
                                << "EN_us"
                                << "en";
    QTest::newRow("frenchKeepsEnglish") << "en"
                                        << "fr"
                                        << "en";
    QTest::newRow("frenchFromSpanish") << "es"
                                       << "fr"
                                       << "es";
    QTest::newRow("singleLetterKeepsEnglish") << "en"
                                              << "e"
                                              << "en";
    QTest::newRow("localeFrCaFromEnglish") << "en"
                                           << "fr-CA"
                                           << "en";
    QTest::newRow("empty") << "es"
                           << ""
                           << "es";
}

void TestAppConfig::uiLanguage()
{
    QFETCH(QString, current);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    auto config = makeConfig();
    config->uiLanguage = current;
    config->setUiLanguage(value);
    QCOMPARE(config->uiLanguage, expected);
    QCOMPARE(QCoreApplication::instance()->property("cvqUiLanguage").toString(), expected);
}

void TestAppConfig::canvasBackendAndMenuTheme_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("theme");
    QTest::newRow("openglCapitals") << "  OpenGL "
                                    << "opengl"
                                    << "blanco";
    QTest::newRow("softwareOpengl") << "software-opengl"
                                    << "software-opengl"
                                    << "blanco";
    QTest::newRow("verde") << "Verde"
                           << "auto"
                           << "verde";
    QTest::newRow("oscuro") << " OSCURO"
                            << "auto"
                            << "oscuro";
    QTest::newRow("other") << "rojo"
                           << "auto"
                           << "blanco";
}

void TestAppConfig::canvasBackendAndMenuTheme()
{
    QFETCH(QString, value);
    QFETCH(QString, backend);
    QFETCH(QString, theme);
    auto config = makeConfig();
    config->setCanvasRenderBackend(value);
    config->setContextMenuTheme(value);
    QCOMPARE(config->canvasRenderBackend, backend);
    QCOMPARE(config->contextMenuTheme, theme);
}

void TestAppConfig::layerSubtypesDropBlanksAndCaseDuplicates()
{
    auto config = makeConfig();
    config->setLayerSubtypeValues(
        {QStringLiteral("  A "), QStringLiteral("a"), QString(), QStringLiteral("B")});
    QCOMPARE(config->layerSubtypeValues, QStringList({"A", "B"}));
}

void TestAppConfig::altTablePresentation_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("columnsCaps") << " COLUMNS "
                                 << "columns";
    QTest::newRow("separate") << "separate"
                              << "separate";
    QTest::newRow("other") << "tabla"
                           << "separate";
}

void TestAppConfig::altTablePresentation()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    auto config = makeConfig();
    config->setMemoriaAltTablePresentation(value);
    QCOMPARE(config->memoriaAltTablePresentation, expected);
}

void TestAppConfig::overrideFolderIsTrimmedAndCleaned()
{
    const QString messy = QStringLiteral("  ") + m_dir->path() + QStringLiteral("/x/../cfg  ");
    qputenv("CORVANTIS_CONFIG_DIR", messy.toUtf8());
    const QString clean = m_dir->path() + QStringLiteral("/cfg");
    QCOMPARE(AppConfig::configDirectoryOverride(), clean);
    QCOMPARE(AppConfig::globalConfigFilePath(), clean + "/config.json");
    QCOMPARE(AppConfig::localConfigFilePath(), clean + "/corvantis_config.json");
    auto config = makeConfig();
    config->userCompany = QStringLiteral("Topografía SAC");
    QVERIFY(config->saveGlobal());
    QVERIFY(config->saveLocal());
    QVERIFY(QFileInfo::exists(clean + "/config.json"));
    QVERIFY(QFileInfo::exists(clean + "/corvantis_config.json"));
    auto again = makeConfig();
    again->loadGlobal();
    QCOMPARE(again->userCompany, QStringLiteral("Topografía SAC"));
}

void TestAppConfig::localFileOutsideBundleIsPerUser()
{
    qunsetenv("CORVANTIS_CONFIG_DIR");
    const QString path =
        AppConfig::localConfigPathForExecutableDir(QStringLiteral("/opt/prog/bin"));
    QVERIFY(!path.startsWith(QStringLiteral("/opt/prog")));
    QVERIFY(path.endsWith(QStringLiteral("/corvantis_config.json")));
    QVERIFY(path.startsWith(QDir::homePath()) ||
            path.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    // Start-up looks for the file before the application has a name: same place either way.
    const QString named = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("otro-nombre"));
    const QString renamed =
        AppConfig::localConfigPathForExecutableDir(QStringLiteral("/opt/prog/bin"));
    QCoreApplication::setApplicationName(named);
    QCOMPARE(renamed, path);
    QCOMPARE(AppConfig::legacyLocalConfigPathForExecutableDir(QStringLiteral("/opt/prog/bin")),
             QStringLiteral("/opt/prog/bin/corvantis_config.json"));
    QCOMPARE(AppConfig::globalConfigFilePath(), QDir::homePath() + "/.corvantis_pro/config.json");
}

void TestAppConfig::localFileInsideBundleSitsWithGlobal()
{
    QCOMPARE(AppConfig::localConfigPathForExecutableDir(
                 QStringLiteral("/Applications/Corvantis Pro.app/Contents/MacOS/")),
             QDir::homePath() + "/.corvantis_pro/corvantis_config.json");
}

void TestAppConfig::legacyLocalFileIsReadThenLeftAlone()
{
    qunsetenv("CORVANTIS_CONFIG_DIR");
    const QString programDir = m_dir->filePath(QStringLiteral("opt/prog/bin"));
    const QString legacy = AppConfig::legacyLocalConfigPathForExecutableDir(programDir);
    const QByteArray legacyBytes = R"({"memoria_descriptiva_modo":"Detallado"})";
    writeFile(legacy, legacyBytes);
    auto config = makeConfig();
    config->loadLocalForProgramDir(programDir);
    QCOMPARE(config->memoriaMode, QStringLiteral("Detallado"));

    // Saving writes the per-user file; the legacy one stays byte for byte.
    const QString perUser = AppConfig::localConfigPathForExecutableDir(programDir);
    QVERIFY(perUser != legacy);
    config->memoriaMode = QStringLiteral("Tradicional Subtramos");
    QVERIFY(config->saveLocal());
    QVERIFY(QFileInfo::exists(perUser));
    QFile f(legacy);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), legacyBytes);

    // Once the per-user file exists it wins over the legacy place.
    auto again = makeConfig();
    again->loadLocalForProgramDir(programDir);
    QCOMPARE(again->memoriaMode, QStringLiteral("Tradicional Subtramos"));
}

void TestAppConfig::coordSystemReading_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("hemisphere");
    QTest::addColumn<int>("datum");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("projected");
    QTest::newRow("onlyDatumPsad") << R"({"datum":"psad 56"})" << 18 << "S" << 1 << "psad 56"
                                   << "utm"
                                   << "";
    QTest::newRow("systemTypeLocal")
        << R"({"system_type":"LOCAL","projected_system_id":"PE-TM-1","zone":17})" << 17 << "S" << 0
        << "WGS 84"
        << "local"
        << "";
    QTest::newRow("emptyHemisphere")
        << R"({"hemisphere":"","zone":19})" << 19 << "S" << 0 << "WGS 84"
        << "utm"
        << "";
    QTest::newRow("northWord") << R"({"hemisphere":"north"})" << 18 << "n" << 0 << "WGS 84"
                               << "utm"
                               << "";
    QTest::newRow("labelWinsOverDatum")
        << R"({"datum":"PSAD 56","datum_label":" WGS84 ","projected_system_id":"X"})" << 18 << "S"
        << 0 << "WGS84"
        << "utm"
        << "X";
    QTest::newRow("fractionalZone") << R"({"zone":17.5})" << 18 << "S" << 0 << "WGS 84"
                                    << "utm"
                                    << "";
}

void TestAppConfig::coordSystemReading()
{
    QFETCH(QString, json);
    QFETCH(int, zone);
    QFETCH(QString, hemisphere);
    QFETCH(int, datum);
    QFETCH(QString, label);
    QFETCH(QString, mode);
    QFETCH(QString, projected);
    auto config = makeConfig();
    QJsonObject global;
    global.insert("default_coord_system", QJsonDocument::fromJson(json.toUtf8()).object());
    config->applyGlobalJson(global);
    const Corva::CoordSystemParams& p = config->defaultCoordSystem;
    QCOMPARE(p.zone, zone);
    QCOMPARE(QString(p.hemisphere), hemisphere);
    QCOMPARE(int(p.datum), datum);
    QCOMPARE(p.datum_label, label);
    QCOMPARE(p.coordinate_mode, mode);
    QCOMPARE(p.projected_system_id, projected);
}

void TestAppConfig::coordSystemWriting()
{
    auto config = makeConfig();
    config->applyGlobalJson(parse(R"({"default_coord_system":{"datum":"psad 56"}})"));
    QJsonObject written = config->globalJson().value("default_coord_system").toObject();
    QCOMPARE(written.value("datum").toString(), QStringLiteral("PSAD 56"));
    QCOMPARE(written.value("datum_label").toString(), QStringLiteral("PSAD 56"));
    QCOMPARE(written.value("coordinate_mode").toString(), QStringLiteral("utm"));
    QCOMPARE(written.value("hemisphere").toString(), QStringLiteral("S"));
    QCOMPARE(written.value("zone").toInt(), 18);

    config->applyGlobalJson(parse(
        R"({"default_coord_system":{"system_type":"LOCAL","projected_system_id":"PE-TM-1"}})"));
    written = config->globalJson().value("default_coord_system").toObject();
    QCOMPARE(written.value("coordinate_mode").toString(), QStringLiteral("local"));
    QVERIFY(!written.contains("projected_system_id"));
    QVERIFY(!written.contains("system_type"));

    config->defaultCoordSystem.projected_system_id = QStringLiteral("PE-TM-1");
    config->defaultCoordSystem.coordinate_mode = QStringLiteral("utm");
    written = config->globalJson().value("default_coord_system").toObject();
    QCOMPARE(written.value("projected_system_id").toString(), QStringLiteral("PE-TM-1"));
}

void TestAppConfig::globalArrayResetsMostSettings()
{
    writeFile(AppConfig::globalConfigFilePath(), "[1, 2, 3]");
    auto config = makeConfig();
    config->defaultCountry = QStringLiteral("Chile");
    config->exportNaming.plans = Corva::ExportNamePattern::LotOnly;
    config->addCustomCountry("Zeta", Corva::AdminSystem{{"A"}, "x", false});
    config->memoriaTemplatesByMode.insert("Lotización", "/t.docx");
    config->userEngineer = QStringLiteral("Ing. Pérez");
    Corva::CustomMapProviderConfig provider;
    provider.key = "k";
    provider.name = "n";
    provider.url = "https://x";
    provider.layers = "l";
    config->addOrReplaceCustomMapProvider(provider);
    config->uiLanguage = QStringLiteral("en");
    config->defaultCoordSystem.zone = 17;
    config->lastBasemap.enabled = true;
    config->lastBasemap.provider = QStringLiteral("google_satellite");

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("no es un objeto.*se apartó")));
    config->loadGlobal();
    QCOMPARE(config->defaultCountry, QStringLiteral("Peru"));
    QCOMPARE(config->exportNaming, Corva::ExportNamingConfig());
    QVERIFY(config->customAdminSystems.isEmpty());
    QVERIFY(config->memoriaTemplatesByMode.isEmpty());
    QVERIFY(config->userEngineer.isEmpty());
    QVERIFY(config->customMapProviders.isEmpty());
    QCOMPARE(config->uiLanguage, QStringLiteral("en"));
    QCOMPARE(config->defaultCoordSystem.zone, 17);
    QCOMPARE(config->lastBasemap.provider, QStringLiteral("google_satellite"));
    QCOMPARE(config->lastBasemap.enabled, false);
    // An array holds no settings: it is set aside like any damaged file, so the next save
    // cannot overwrite it.
    QVERIFY(!QFileInfo::exists(AppConfig::globalConfigFilePath()));
    const QStringList aside = QDir(QFileInfo(AppConfig::globalConfigFilePath()).absolutePath())
                                  .entryList({"config.json.corrupt-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
}

void TestAppConfig::templatesByModeKeepsOnlyNonEmptyStrings()
{
    auto config = makeConfig();
    config->applyGlobalJson(parse(R"({"memoria_personalizada":{"templates_dir":"/plantillas",
        "templates_por_modo":{"Perimétrico":"","Subdivisión":5,"Lotización":"/x.docx"}}})"));
    QCOMPARE(config->memoriaTemplatesDir, QStringLiteral("/plantillas"));
    QCOMPARE(config->memoriaTemplatesByMode.size(), 1);
    QCOMPARE(config->memoriaCustomTemplate(QString::fromUtf8("Lotización")),
             QStringLiteral("/x.docx"));
}

void TestAppConfig::customCountryLabelsTolerateWrongTypes()
{
    auto config = makeConfig();
    config->applyGlobalJson(parse(R"({"custom_countries":{"Zeta":
        {"labels":["Región", 7],"export":"{Nivel1}","require_n3":"yes"}}})"));
    const Corva::AdminSystem zeta = config->adminSystem("Zeta");
    QCOMPARE(zeta.labels, QStringList({QString::fromUtf8("Región"), QString()}));
    QCOMPARE(zeta.exportFormat, QStringLiteral("{Nivel1}"));
    QCOMPARE(zeta.requireN3, false);
    QVERIFY(config->isCustomCountry("Zeta"));
}

void TestAppConfig::localIntegers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("autosaveZero") << "autosave_interval_minutes" << 0.0 << 1;
    QTest::newRow("autosaveNinety") << "autosave_interval_minutes" << 90.0 << 60;
    QTest::newRow("autosaveFraction") << "autosave_interval_minutes" << 2.5 << 5;
    QTest::newRow("rowExtraLow") << "ui_row_extra_pixels" << -20.0 << -8;
    QTest::newRow("rowExtraHigh") << "ui_row_extra_pixels" << 25.0 << 20;
    QTest::newRow("panelWide") << "ui_left_panel_width" << 1000.0 << 680;
    QTest::newRow("panelNarrow") << "ui_left_panel_width" << 10.0 << 300;
    QTest::newRow("scaleLow") << "ui_scale_percent" << 10.0 << 70;
}

void TestAppConfig::localIntegers()
{
    QFETCH(QString, key);
    QFETCH(double, value);
    QFETCH(int, expected);
    auto config = makeConfig();
    QJsonObject json;
    json.insert(key, value);
    config->applyLocalJson(json);
    const QJsonObject written = config->localJson();
    QCOMPARE(written.value(key).toInt(), expected);
}

void TestAppConfig::scaleModeFollowsPercentWhenMissing_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("percent");
    QTest::newRow("percent130") << R"({"ui_scale_percent":130})" << 1 << 130;
    QTest::newRow("percent100") << R"({"ui_scale_percent":100})" << 0 << 100;
    QTest::newRow("percent250") << R"({"ui_scale_percent":250})" << 1 << 200;
    QTest::newRow("modeManualCaps") << R"({"ui_scale_mode":"MANUAL"})" << 1 << 100;
    QTest::newRow("modeAutoWins") << R"({"ui_scale_mode":"auto","ui_scale_percent":130})" << 0
                                  << 130;
}

void TestAppConfig::scaleModeFollowsPercentWhenMissing()
{
    QFETCH(QString, json);
    QFETCH(int, mode);
    QFETCH(int, percent);
    auto config = makeConfig();
    config->applyLocalJson(QJsonDocument::fromJson(json.toUtf8()).object());
    QCOMPARE(config->uiScaleMode, mode);
    QCOMPARE(config->uiScalePercent, percent);
    QCOMPARE(config->localJson().value("ui_scale_mode").toString(),
             mode == 1 ? QStringLiteral("manual") : QStringLiteral("auto"));
}

void TestAppConfig::seededFlagAsBoolReadsLevelOne()
{
    auto config = makeConfig();
    config->applyLocalJson(parse(R"({"lot_label_font_presets_seeded":true})"));
    QCOMPARE(config->lotLabelFontPresetsSeeded, 1);
    config->applyLocalJson(parse(R"({"lot_label_font_presets_seeded":false})"));
    QCOMPARE(config->lotLabelFontPresetsSeeded, 0);
    config->applyLocalJson(parse(R"({"lot_label_font_presets_seeded":2})"));
    QCOMPARE(config->lotLabelFontPresetsSeeded, 2);
}

void TestAppConfig::presetsKeepLevelWithoutSeeder()
{
    auto config = makeConfig();
    config->applyLocalJson(
        parse(R"({"lot_label_font_presets_seeded":true,"lot_label_font_presets":[{"id":"u1"}]})"));
    const QJsonObject written = config->localJson();
    QCOMPARE(written.value("lot_label_font_presets_seeded").toInt(), 1);
    QCOMPARE(written.value("lot_label_font_presets").toArray().size(), 1);
}

void TestAppConfig::presetsSeededWhenSeederRegistered()
{
    Corva::setLotLabelPresetSeeder([](const QJsonArray& stored) {
        QJsonArray out{QJsonObject{{"id", "starter"}}};
        for (const QJsonValue& v : stored) {
            out.append(v);
        }
        return out;
    });
    auto config = makeConfig();
    config->applyLocalJson(
        parse(R"({"lot_label_font_presets_seeded":true,"lot_label_font_presets":[{"id":"u1"}]})"));
    QJsonObject written = config->localJson();
    QCOMPARE(written.value("lot_label_font_presets_seeded").toInt(), 2);
    QCOMPARE(written.value("lot_label_font_presets").toArray().size(), 2);
    // The member itself is not changed by saving.
    QCOMPARE(config->lotLabelFontPresets.size(), 1);

    config->lotLabelFontPresetsSeeded = 2;
    written = config->localJson();
    QCOMPARE(written.value("lot_label_font_presets").toArray().size(), 1);
}

void TestAppConfig::defaultPresetOmittedWhenEmpty()
{
    auto config = makeConfig();
    QVERIFY(!config->localJson().contains("lot_label_font_default_preset"));
    config->lotLabelFontDefaultPreset = QStringLiteral("p1");
    QCOMPARE(config->localJson().value("lot_label_font_default_preset").toString(),
             QStringLiteral("p1"));
}

void TestAppConfig::snapFlagsKeepCurrentWhenMissing()
{
    auto config = makeConfig();
    config->mainCanvasSnap.midpoints = true;
    config->applyLocalJson(parse(R"({"main_canvas_snap":{"vertices":false,"extension":true}})"));
    QCOMPARE(config->mainCanvasSnap.vertices, false);
    QCOMPARE(config->mainCanvasSnap.extension, true);
    QCOMPARE(config->mainCanvasSnap.midpoints, true);
    QCOMPARE(config->mainCanvasSnap.enabled, true);
    const QJsonObject snap = config->localJson().value("main_canvas_snap").toObject();
    QCOMPARE(snap.size(), 9);
    QCOMPARE(snap.value("midpoints").toBool(), true);
}

void TestAppConfig::globalRoundTripThroughFiles()
{
    auto config = makeConfig();
    config->defaultCountry = QStringLiteral("Chile");
    config->exportNaming.memories = Corva::ExportNamePattern::LotOnly;
    config->setUiLanguage(QStringLiteral("en"));
    config->defaultCoordSystem.zone = 17;
    config->defaultCoordSystem.datum = Corva::Datum::PSAD56;
    config->addCustomCountry("Zeta", Corva::AdminSystem{{"N1", "N2"}, "{Nivel1}", true});
    config->setMemoriaCustomTemplate(QString::fromUtf8("Perimétrico"), "/t/p.docx");
    config->userCip = QStringLiteral("12345");
    config->doziziroShowPhone = true;
    config->lastBasemap.opacity = 0.5;
    Corva::CustomMapProviderConfig provider;
    provider.key = "ign";
    provider.name = "IGN";
    provider.url = "https://ign.example/wms";
    provider.layers = "base";
    config->addOrReplaceCustomMapProvider(provider);
    QString error;
    QVERIFY2(config->saveGlobal(&error), qPrintable(error));

    auto loaded = makeConfig();
    loaded->loadGlobal();
    QCOMPARE(loaded->defaultCountry, config->defaultCountry);
    QCOMPARE(loaded->exportNaming, config->exportNaming);
    QCOMPARE(loaded->uiLanguage, QStringLiteral("en"));
    QCOMPARE(loaded->defaultCoordSystem.zone, 17);
    QCOMPARE(loaded->defaultCoordSystem.datum, Corva::Datum::PSAD56);
    QCOMPARE(loaded->customAdminSystems, config->customAdminSystems);
    QCOMPARE(loaded->memoriaTemplatesByMode, config->memoriaTemplatesByMode);
    QCOMPARE(loaded->userCip, config->userCip);
    QCOMPARE(loaded->doziziroShowPhone, true);
    QCOMPARE(loaded->lastBasemap, config->lastBasemap);
    QCOMPARE(loaded->customMapProviders, config->customMapProviders);
}

void TestAppConfig::localRoundTripThroughFiles()
{
    auto config = makeConfig();
    config->formats.decimales_distancia = 3;
    config->formats.formato_hectarea = QStringLiteral("mixto");
    config->memoriaMode = QStringLiteral("Detallado");
    config->canvasWhiteBackground = false;
    config->setContextMenuTheme(QStringLiteral("oscuro"));
    config->crsRecent = QJsonArray{QJsonObject{{"id", "EPSG:32718"}}};
    config->setCanvasRenderBackend(QStringLiteral("opengl"));
    config->setLayerSubtypeValues({"Muro", "Cerco"});
    config->layoutDesignerSnap.showGrid = true;
    config->autosaveIntervalMinutes = 12;
    config->uiScaleMode = 1;
    config->uiScalePercent = 115;
    QVERIFY(config->saveLocal());

    auto loaded = makeConfig();
    loaded->loadLocal();
    QCOMPARE(loaded->formats, config->formats);
    QCOMPARE(loaded->memoriaMode, config->memoriaMode);
    QCOMPARE(loaded->canvasWhiteBackground, false);
    QCOMPARE(loaded->contextMenuTheme, QStringLiteral("oscuro"));
    QCOMPARE(loaded->crsRecent, config->crsRecent);
    QCOMPARE(loaded->canvasRenderBackend, QStringLiteral("opengl"));
    QCOMPARE(loaded->layerSubtypeValues, config->layerSubtypeValues);
    QCOMPARE(loaded->layoutDesignerSnap, config->layoutDesignerSnap);
    QCOMPARE(loaded->autosaveIntervalMinutes, 12);
    QCOMPARE(loaded->uiScaleMode, 1);
    QCOMPARE(loaded->uiScalePercent, 115);
}

void TestAppConfig::unparsableFileIsSetAside()
{
    const QString path = AppConfig::localConfigFilePath();
    writeFile(path, "{\"memoria_descriptiva_modo\": \"Detallado\", ");
    auto config = makeConfig();
    config->memoriaMode = QStringLiteral("Otro");
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("no es JSON válido.*se apartó")));
    config->loadLocal();
    QCOMPARE(config->memoriaMode, QStringLiteral("Tradicional"));
    QVERIFY(!QFileInfo::exists(path));
    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({"corvantis_config.json.corrupt-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile kept(QFileInfo(path).absolutePath() + "/" + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{\"memoria_descriptiva_modo\": \"Detallado\", "));
    // The next save writes a fresh file and leaves the damaged one alone.
    QVERIFY(config->saveLocal());
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(QFileInfo::exists(kept.fileName()));
}

void TestAppConfig::failedSaveIsReportedAndKeepsOldFile_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("folderIsAFile") << "folder";
    QTest::newRow("targetIsAFolder") << "target";
}

void TestAppConfig::failedSaveIsReportedAndKeepsOldFile()
{
    QFETCH(QString, obstacle);
    auto config = makeConfig();
    config->userCompany = QStringLiteral("Primera");
    QString error;
    if (obstacle == QLatin1String("folder")) {
        // The configuration folder's place is taken by a plain file: nothing can be created.
        const QString blocker = m_dir->filePath(QStringLiteral("bloqueo"));
        writeFile(blocker, "x");
        qputenv("CORVANTIS_CONFIG_DIR", (blocker + QStringLiteral("/cfg")).toUtf8());
        QVERIFY(!config->saveGlobal(&error));
        QVERIFY(!config->saveLocal(&error));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("x"));
    } else {
        // Something that is not a settings file sits where the file goes: it must survive.
        QVERIFY(QDir().mkpath(AppConfig::globalConfigFilePath()));
        writeFile(AppConfig::globalConfigFilePath() + QStringLiteral("/dentro.txt"), "y");
        QVERIFY(!config->saveGlobal(&error));
        QVERIFY(
            QFileInfo::exists(AppConfig::globalConfigFilePath() + QStringLiteral("/dentro.txt")));
    }
    QVERIFY(error.contains(QStringLiteral("configuración")));
}

void TestAppConfig::apiKeyNeverInFile()
{
    auto config = makeConfig();
    config->setGoogleMapsApiKey(QStringLiteral("  AIzaSECRET123  "));
    QCOMPARE(config->googleMapsApiKey, QStringLiteral("AIzaSECRET123"));
    QVERIFY(config->saveGlobal());
    QFile f(AppConfig::globalConfigFilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(!bytes.contains("AIzaSECRET123"));
    QCOMPARE(readFile(f.fileName())
                 .value("external_services")
                 .toObject()
                 .value("google_maps_platform")
                 .toObject(),
             QJsonObject());
    QCOMPARE(m_store->entries.value(AppConfig::googleMapsApiKeyEntry()),
             QStringLiteral("AIzaSECRET123"));

    config->setGoogleMapsApiKey(QString());
    QVERIFY(config->saveGlobal());
    QVERIFY(!m_store->entries.contains(AppConfig::googleMapsApiKeyEntry()));
}

void TestAppConfig::legacyApiKeyMovesToStore()
{
    writeFile(AppConfig::globalConfigFilePath(),
              R"({"external_services":{"google_maps_platform":{"api_key":" OLDKEY "}}})");
    m_store->entries.insert(AppConfig::googleMapsApiKeyEntry(), QStringLiteral("STOREKEY"));
    auto config = makeConfig();
    config->loadGlobal();
    QCOMPARE(config->googleMapsApiKey, QStringLiteral("OLDKEY"));
    QVERIFY(config->saveGlobal());
    QCOMPARE(m_store->entries.value(AppConfig::googleMapsApiKeyEntry()), QStringLiteral("OLDKEY"));
    QFile f(AppConfig::globalConfigFilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(!f.readAll().contains("OLDKEY"));
}

void TestAppConfig::apiKeyComesFromStore()
{
    writeFile(AppConfig::globalConfigFilePath(), "{}");
    m_store->entries.insert(AppConfig::googleMapsApiKeyEntry(), QStringLiteral("STOREKEY"));
    auto config = makeConfig();
    config->loadGlobal();
    QCOMPARE(config->googleMapsApiKey, QStringLiteral("STOREKEY"));
}

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_appconfig.moc"
