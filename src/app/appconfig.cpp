#include "app/appconfig.h"

#include "app/configfileio.h"
#include "app/credentialstore.h"
#include "app/keychaincredentialstore.h"
#include "app/lotlabelpresetseeding.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QJsonValue>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace Corva {

namespace {

const QString kGlobalFileName = QStringLiteral("config.json");
const QString kLocalFileName = QStringLiteral("corvantis_config.json");

QString readString(const QJsonObject& json, const QString& key, const QString& fallback)
{
    const QJsonValue value = json.value(key);
    return value.isString() ? value.toString() : fallback;
}

bool readBool(const QJsonObject& json, const QString& key, bool fallback)
{
    const QJsonValue value = json.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

// Whole numbers only: a fraction or another JSON type reads as the fallback.
int readInt(const QJsonObject& json, const QString& key, int fallback)
{
    return json.value(key).toInt(fallback);
}

QJsonObject readObject(const QJsonObject& json, const QString& key)
{
    return json.value(key).toObject();
}

QJsonArray readArray(const QJsonObject& json, const QString& key)
{
    return json.value(key).toArray();
}

void readSnap(const QJsonObject& json, SnapPreferences& snap)
{
    snap.showGrid = readBool(json, QStringLiteral("show_grid"), snap.showGrid);
    snap.snapGrid = readBool(json, QStringLiteral("snap_grid"), snap.snapGrid);
    snap.enabled = readBool(json, QStringLiteral("enabled"), snap.enabled);
    snap.vertices = readBool(json, QStringLiteral("vertices"), snap.vertices);
    snap.segments = readBool(json, QStringLiteral("segments"), snap.segments);
    snap.midpoints = readBool(json, QStringLiteral("midpoints"), snap.midpoints);
    snap.intersections = readBool(json, QStringLiteral("intersections"), snap.intersections);
    snap.perpendicular = readBool(json, QStringLiteral("perpendicular"), snap.perpendicular);
    snap.extension = readBool(json, QStringLiteral("extension"), snap.extension);
}

QJsonObject snapToJson(const SnapPreferences& snap)
{
    QJsonObject json;
    json.insert(QStringLiteral("show_grid"), snap.showGrid);
    json.insert(QStringLiteral("snap_grid"), snap.snapGrid);
    json.insert(QStringLiteral("enabled"), snap.enabled);
    json.insert(QStringLiteral("vertices"), snap.vertices);
    json.insert(QStringLiteral("segments"), snap.segments);
    json.insert(QStringLiteral("midpoints"), snap.midpoints);
    json.insert(QStringLiteral("intersections"), snap.intersections);
    json.insert(QStringLiteral("perpendicular"), snap.perpendicular);
    json.insert(QStringLiteral("extension"), snap.extension);
    return json;
}

CoordSystemParams coordSystemFromJson(const QJsonObject& json)
{
    CoordSystemParams params;
    params.zone = readInt(json, QStringLiteral("zone"), 18);
    const QString hemisphere = readString(json, QStringLiteral("hemisphere"), QString());
    params.hemisphere = hemisphere.isEmpty() ? QLatin1Char('S') : hemisphere.at(0);
    const QString datum = readString(json, QStringLiteral("datum"), QStringLiteral("WGS 84"));
    const QString label = readString(json, QStringLiteral("datum_label"), datum).trimmed();
    params.datum_label = label;
    params.datum =
        label.contains(QLatin1String("PSAD"), Qt::CaseInsensitive) ? Datum::PSAD56 : Datum::WGS84;
    params.projected_system_id = readString(json, QStringLiteral("projected_system_id"), QString());
    const QString systemType = readString(json, QStringLiteral("system_type"), QString());
    const QString mode =
        readString(json, QStringLiteral("coordinate_mode"), systemType).trimmed().toLower();
    if (mode == QLatin1String("local")) {
        params.coordinate_mode = QStringLiteral("local");
        params.projected_system_id.clear();
    } else {
        params.coordinate_mode = QStringLiteral("utm");
    }
    return params;
}

QJsonObject coordSystemToJson(const CoordSystemParams& params)
{
    QJsonObject json;
    json.insert(QStringLiteral("zone"), params.zone);
    json.insert(QStringLiteral("hemisphere"), QString(params.hemisphere));
    const QString label = params.resolvedDatumLabel();
    json.insert(QStringLiteral("datum_label"), label);
    json.insert(QStringLiteral("datum"), label);
    if (params.isCustomProjectedSystem()) {
        json.insert(QStringLiteral("projected_system_id"), params.projected_system_id);
    }
    json.insert(QStringLiteral("coordinate_mode"),
                params.isLocal() ? QStringLiteral("local") : QStringLiteral("utm"));
    return json;
}

} // namespace

QString globalConfigDir()
{
    return QDir::homePath() + QStringLiteral("/.corvantis_pro");
}

QString effectiveGlobalConfigDir()
{
    const QString override = AppConfig::configDirectoryOverride();
    return override.isEmpty() ? globalConfigDir() : override;
}

AppConfig::AppConfig()
{
    initBuiltinCountries();
}

AppConfig::~AppConfig() = default;

AppConfig* AppConfig::instance()
{
    static AppConfig config;
    return &config;
}

// ---- Paths ---------------------------------------------------------------------------------

QString AppConfig::configDirectoryOverride()
{
    const QString value = qEnvironmentVariable("CORVANTIS_CONFIG_DIR").trimmed();
    return value.isEmpty() ? QString() : QDir::cleanPath(value);
}

QString AppConfig::globalConfigFilePath()
{
    return effectiveGlobalConfigDir() + QLatin1Char('/') + kGlobalFileName;
}

QString AppConfig::localConfigFilePath()
{
    const QString override = configDirectoryOverride();
    if (!override.isEmpty()) {
        return override + QLatin1Char('/') + kLocalFileName;
    }
    return localConfigPathForExecutableDir(QCoreApplication::applicationDirPath());
}

QString AppConfig::localConfigPathForExecutableDir(const QString& dir)
{
    const QString cleaned = QDir::cleanPath(QDir::fromNativeSeparators(dir));
    if (cleaned.endsWith(QLatin1String(".app/Contents/MacOS"))) {
        return globalConfigDir() + QLatin1Char('/') + kLocalFileName;
    }
    // Outside an application bundle the program folder is usually not the user's to write
    // (and shared between users): the local file lives in the per-user configuration folder.
    // The folder is spelled out rather than taken from the application's name, because the
    // start-up looks for this file before the application object exists.
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (perUser.isEmpty()) {
        return globalConfigDir() + QLatin1Char('/') + kLocalFileName;
    }
    return perUser + QStringLiteral("/Corvantis/Corvantis Pro/") + kLocalFileName;
}

QString AppConfig::legacyLocalConfigPathForExecutableDir(const QString& dir)
{
    return QDir(dir).filePath(kLocalFileName);
}

// ---- Credentials ---------------------------------------------------------------------------

void AppConfig::setCredentialStore(std::shared_ptr<CredentialStore> store)
{
    m_credentials = std::move(store);
}

QString AppConfig::googleMapsApiKeyEntry()
{
    return QStringLiteral("google_maps_platform_api_key");
}

CredentialStore& AppConfig::credentialStore() const
{
    if (!m_credentials) {
        m_credentials = std::make_shared<KeychainCredentialStore>(QStringLiteral("Corvantis Pro"));
    }
    return *m_credentials;
}

// ---- Setters -------------------------------------------------------------------------------

QString AppConfig::normalizedUiLanguage(const QString& value, const QString& fallback)
{
    QString v = value.trimmed().toLower();
    if (!v.isEmpty()) {
        if (v.size() == 7) {
            if (v == QLatin1String("english")) {
                return QStringLiteral("en");
            }
            if (v == QString::fromUtf8("español") || v == QLatin1String("espanol") ||
                v == QLatin1String("spanish")) {
                return QStringLiteral("es");
            }
        }
        if ((v.contains(QLatin1Char('_')) || v.contains(QLatin1Char('-'))) && v.size() > 2) {
            v = v.left(2);
        }
        if (v == QLatin1String("en") || v == QLatin1String("es")) {
            return v;
        }
    }
    return fallback == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("es");
}

void AppConfig::setUiLanguage(const QString& value)
{
    uiLanguage = normalizedUiLanguage(value, uiLanguage);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->setProperty("cvqUiLanguage", uiLanguage);
    }
}

void AppConfig::setCanvasRenderBackend(const QString& value)
{
    const QString v = value.trimmed().toLower();
    canvasRenderBackend = (v == QLatin1String("opengl") || v == QLatin1String("software-opengl"))
                              ? v
                              : QStringLiteral("auto");
}

void AppConfig::setContextMenuTheme(const QString& value)
{
    const QString v = value.trimmed().toLower();
    contextMenuTheme = (v == QLatin1String("verde") || v == QLatin1String("oscuro"))
                           ? v
                           : QStringLiteral("blanco");
}

void AppConfig::setLayerSubtypeValues(const QStringList& values)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& raw : values) {
        const QString value = raw.trimmed();
        const QString folded = value.toCaseFolded();
        if (value.isEmpty() || seen.contains(folded)) {
            continue;
        }
        seen.insert(folded);
        result.append(value);
    }
    layerSubtypeValues = result;
}

void AppConfig::setGoogleMapsApiKey(const QString& key)
{
    googleMapsApiKey = key.trimmed();
}

void AppConfig::setMemoriaAltTablePresentation(const QString& value)
{
    memoriaAltTablePresentation = value.trimmed().toLower() == QLatin1String("columns")
                                      ? QStringLiteral("columns")
                                      : QStringLiteral("separate");
}

// ---- Global file ---------------------------------------------------------------------------

void AppConfig::applyGlobalJson(const QJsonObject& json)
{
    exportNaming =
        ExportNamingConfig::fromJson(readObject(json, QStringLiteral("export_file_naming")));
    defaultCountry = readString(json, QStringLiteral("default_country"), QStringLiteral("Peru"));
    const QJsonValue language = json.value(QStringLiteral("ui_language"));
    if (language.isString()) {
        setUiLanguage(language.toString());
    }
    const QJsonObject coord = readObject(json, QStringLiteral("default_coord_system"));
    if (!coord.isEmpty()) {
        defaultCoordSystem = coordSystemFromJson(coord);
    }

    customAdminSystems.clear();
    const QJsonObject countries = readObject(json, QStringLiteral("custom_countries"));
    for (auto it = countries.begin(); it != countries.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        AdminSystem system;
        for (const QJsonValue& label : entry.value(QStringLiteral("labels")).toArray()) {
            system.labels.append(label.isString() ? label.toString() : QString());
        }
        system.exportFormat = readString(entry, QStringLiteral("export"), QString());
        system.requireN3 = readBool(entry, QStringLiteral("require_n3"), false);
        customAdminSystems.insert(it.key(), system);
    }

    memoriaTemplatesByMode.clear();
    const QJsonObject memoria = readObject(json, QStringLiteral("memoria_personalizada"));
    memoriaTemplatesDir = readString(memoria, QStringLiteral("templates_dir"), QString());
    const QJsonObject byMode = readObject(memoria, QStringLiteral("templates_por_modo"));
    for (auto it = byMode.begin(); it != byMode.end(); ++it) {
        if (it.value().isString() && !it.value().toString().isEmpty()) {
            memoriaTemplatesByMode.insert(it.key(), it.value().toString());
        }
    }

    const QJsonObject user = readObject(json, QStringLiteral("usuario"));
    userCompany = readString(user, QStringLiteral("empresa"), QString());
    userEngineer = readString(user, QStringLiteral("ingeniero"), QString());
    userCip = readString(user, QStringLiteral("cip"), QString());

    const QJsonObject doziziro = readObject(json, QStringLiteral("doziziro"));
    doziziroProfessionalName =
        readString(doziziro, QStringLiteral("profesional_nombre"), QString());
    doziziroProfessionalPhone =
        readString(doziziro, QStringLiteral("profesional_celular"), QString());
    doziziroShowName = readBool(doziziro, QStringLiteral("mostrar_nombre"), false);
    doziziroShowPhone = readBool(doziziro, QStringLiteral("mostrar_celular"), false);

    customMapProviders.clear();
    const QJsonObject services = readObject(json, QStringLiteral("external_services"));
    const QString fileKey = readString(readObject(services, QStringLiteral("google_maps_platform")),
                                       QStringLiteral("api_key"), QString())
                                .trimmed();
    if (!fileKey.isEmpty()) {
        googleMapsApiKey = fileKey;
    }
    for (const QJsonValue& entry : readArray(services, QStringLiteral("custom_map_providers"))) {
        addOrReplaceCustomMapProvider(customMapProviderFromJson(entry.toObject()));
    }

    lastBasemap =
        basemapConfigFromJson(readObject(json, QStringLiteral("last_basemap")), lastBasemap);
    lastBasemap.enabled = false;
}

QJsonObject AppConfig::globalJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("export_file_naming"), exportNaming.toJson());
    json.insert(QStringLiteral("default_country"), defaultCountry);
    json.insert(QStringLiteral("ui_language"),
                normalizedUiLanguage(uiLanguage, QStringLiteral("es")));
    json.insert(QStringLiteral("default_coord_system"), coordSystemToJson(defaultCoordSystem));

    QJsonObject countries;
    for (auto it = customAdminSystems.begin(); it != customAdminSystems.end(); ++it) {
        QJsonObject entry;
        entry.insert(QStringLiteral("labels"), QJsonArray::fromStringList(it->labels));
        entry.insert(QStringLiteral("export"), it->exportFormat);
        entry.insert(QStringLiteral("require_n3"), it->requireN3);
        countries.insert(it.key(), entry);
    }
    json.insert(QStringLiteral("custom_countries"), countries);

    QJsonObject memoria;
    memoria.insert(QStringLiteral("templates_dir"), memoriaTemplatesDir);
    QJsonObject byMode;
    for (auto it = memoriaTemplatesByMode.begin(); it != memoriaTemplatesByMode.end(); ++it) {
        if (!it.value().isEmpty()) {
            byMode.insert(it.key(), it.value());
        }
    }
    memoria.insert(QStringLiteral("templates_por_modo"), byMode);
    json.insert(QStringLiteral("memoria_personalizada"), memoria);

    QJsonObject user;
    user.insert(QStringLiteral("empresa"), userCompany);
    user.insert(QStringLiteral("ingeniero"), userEngineer);
    user.insert(QStringLiteral("cip"), userCip);
    json.insert(QStringLiteral("usuario"), user);

    QJsonObject doziziro;
    doziziro.insert(QStringLiteral("profesional_nombre"), doziziroProfessionalName);
    doziziro.insert(QStringLiteral("profesional_celular"), doziziroProfessionalPhone);
    doziziro.insert(QStringLiteral("mostrar_nombre"), doziziroShowName);
    doziziro.insert(QStringLiteral("mostrar_celular"), doziziroShowPhone);
    json.insert(QStringLiteral("doziziro"), doziziro);

    // The API key is a credential: it lives in the credential store, never in this file.
    QJsonObject services;
    services.insert(QStringLiteral("google_maps_platform"), QJsonObject());
    QJsonArray providers;
    for (const CustomMapProviderConfig& provider : customMapProviders) {
        providers.append(customMapProviderToJson(provider));
    }
    services.insert(QStringLiteral("custom_map_providers"), providers);
    json.insert(QStringLiteral("external_services"), services);

    json.insert(QStringLiteral("last_basemap"), basemapConfigToJson(lastBasemap));
    return json;
}

void AppConfig::loadGlobal()
{
    const ConfigFileRead read = readConfigFile(globalConfigFilePath());
    if (!read.opened) {
        return;
    }
    const QString keyBefore = googleMapsApiKey;
    googleMapsApiKey.clear();
    applyGlobalJson(read.object);
    if (googleMapsApiKey.isEmpty()) {
        // An older file may still hold the key (taken above); otherwise the store has it.
        const std::optional<QString> stored = credentialStore().read(googleMapsApiKeyEntry());
        googleMapsApiKey = stored ? stored->trimmed() : keyBefore;
    }
}

bool AppConfig::saveGlobal(QString* error) const
{
    const QString key = googleMapsApiKey.trimmed();
    if (key.isEmpty()) {
        credentialStore().remove(googleMapsApiKeyEntry());
    } else {
        credentialStore().write(googleMapsApiKeyEntry(), key);
    }
    return writeConfigFile(globalConfigFilePath(), globalJson(), error);
}

// ---- Local file ----------------------------------------------------------------------------

void AppConfig::applyLocalJson(const QJsonObject& json)
{
    formats = formatConfigFromJson(readObject(json, QStringLiteral("formatos_decimales")),
                                   FormatConfig());
    memoriaMode =
        readString(json, QStringLiteral("memoria_descriptiva_modo"), QStringLiteral("Tradicional"));
    memoriaCoordFormat =
        readString(json, QStringLiteral("memoria_coordenadas_formato"), QStringLiteral("YX"));
    memoriaAltSystemTable =
        readBool(json, QStringLiteral("memoria_tabla_sistema_alternativo"), false);
    setMemoriaAltTablePresentation(readString(
        json, QStringLiteral("memoria_tabla_sistema_alternativo_presentacion"), QString()));
    boundaryNamingMode =
        readString(json, QStringLiteral("nomenclatura_linderos_modo"), QStringLiteral("Cardinal"));
    canvasWhiteBackground = readBool(json, QStringLiteral("canvas_white_background"), true);
    setContextMenuTheme(readString(json, QStringLiteral("context_menu_theme"), QString()));
    crsFavorites = readArray(json, QStringLiteral("crs_favorites"));
    crsRecent = readArray(json, QStringLiteral("crs_recent"));
    lotLabelFontPresets = readArray(json, QStringLiteral("lot_label_font_presets"));
    const QJsonValue seeded = json.value(QStringLiteral("lot_label_font_presets_seeded"));
    lotLabelFontPresetsSeeded = seeded.isBool() ? (seeded.toBool() ? 1 : 0) : seeded.toInt(0);
    lotLabelFontDefaultPreset =
        readString(json, QStringLiteral("lot_label_font_default_preset"), QString());
    setCanvasRenderBackend(readString(json, QStringLiteral("canvas_render_backend"), QString()));
    zoomHairlineMode = readBool(json, QStringLiteral("zoom_hairline_mode"), false);
    layerSubtypesEnabled = readBool(json, QStringLiteral("layer_subtypes_enabled"), false);
    QStringList subtypes;
    for (const QJsonValue& value : readArray(json, QStringLiteral("layer_subtype_values"))) {
        subtypes.append(value.isString() ? value.toString() : QString());
    }
    setLayerSubtypeValues(subtypes);
    readSnap(readObject(json, QStringLiteral("main_canvas_snap")), mainCanvasSnap);
    readSnap(readObject(json, QStringLiteral("layout_designer_snap")), layoutDesignerSnap);
    autosaveEnabled = readBool(json, QStringLiteral("autosave_enabled"), true);
    autosaveIntervalMinutes =
        std::clamp(readInt(json, QStringLiteral("autosave_interval_minutes"), 5), 1, 60);
    const int percentRead = readInt(json, QStringLiteral("ui_scale_percent"), 100);
    uiScalePercent = std::clamp(percentRead, 70, 200);
    const QJsonValue mode = json.value(QStringLiteral("ui_scale_mode"));
    if (mode.isUndefined()) {
        uiScaleMode = percentRead != 100 ? 1 : 0;
    } else {
        uiScaleMode =
            mode.isString() && mode.toString().trimmed().toLower() == QLatin1String("manual") ? 1
                                                                                              : 0;
    }
    uiRowExtraPixels = std::clamp(readInt(json, QStringLiteral("ui_row_extra_pixels"), 0), -8, 20);
    uiLeftPanelWidth =
        std::clamp(readInt(json, QStringLiteral("ui_left_panel_width"), 420), 300, 680);
}

QJsonObject AppConfig::localJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("formatos_decimales"), formatConfigToJson(formats));
    json.insert(QStringLiteral("memoria_descriptiva_modo"), memoriaMode);
    json.insert(QStringLiteral("memoria_coordenadas_formato"), memoriaCoordFormat);
    json.insert(QStringLiteral("memoria_tabla_sistema_alternativo"), memoriaAltSystemTable);
    json.insert(QStringLiteral("memoria_tabla_sistema_alternativo_presentacion"),
                memoriaAltTablePresentation);
    json.insert(QStringLiteral("nomenclatura_linderos_modo"), boundaryNamingMode);
    json.insert(QStringLiteral("canvas_white_background"), canvasWhiteBackground);
    json.insert(QStringLiteral("context_menu_theme"), contextMenuTheme);
    json.insert(QStringLiteral("crs_favorites"), crsFavorites);
    json.insert(QStringLiteral("crs_recent"), crsRecent);
    // Level 2 is only recorded once the starter presets were really merged in; without a
    // registered seeder the stored list and level stay as they are for a later run.
    std::optional<QJsonArray> seeded;
    if (lotLabelFontPresetsSeeded < 2) {
        seeded = seedStarterLotLabelFontPresets(lotLabelFontPresets);
    }
    const bool seedingDone = lotLabelFontPresetsSeeded >= 2 || seeded.has_value();
    json.insert(QStringLiteral("lot_label_font_presets"), seeded ? *seeded : lotLabelFontPresets);
    json.insert(QStringLiteral("lot_label_font_presets_seeded"),
                seedingDone ? 2 : lotLabelFontPresetsSeeded);
    if (!lotLabelFontDefaultPreset.isEmpty()) {
        json.insert(QStringLiteral("lot_label_font_default_preset"), lotLabelFontDefaultPreset);
    }
    json.insert(QStringLiteral("canvas_render_backend"), canvasRenderBackend);
    json.insert(QStringLiteral("zoom_hairline_mode"), zoomHairlineMode);
    json.insert(QStringLiteral("layer_subtypes_enabled"), layerSubtypesEnabled);
    json.insert(QStringLiteral("layer_subtype_values"),
                QJsonArray::fromStringList(layerSubtypeValues));
    json.insert(QStringLiteral("main_canvas_snap"), snapToJson(mainCanvasSnap));
    json.insert(QStringLiteral("layout_designer_snap"), snapToJson(layoutDesignerSnap));
    json.insert(QStringLiteral("autosave_enabled"), autosaveEnabled);
    json.insert(QStringLiteral("autosave_interval_minutes"), autosaveIntervalMinutes);
    json.insert(QStringLiteral("ui_scale_percent"), uiScalePercent);
    json.insert(QStringLiteral("ui_scale_mode"),
                uiScaleMode == 1 ? QStringLiteral("manual") : QStringLiteral("auto"));
    json.insert(QStringLiteral("ui_row_extra_pixels"), uiRowExtraPixels);
    json.insert(QStringLiteral("ui_left_panel_width"), uiLeftPanelWidth);
    return json;
}

void AppConfig::loadLocal()
{
    loadLocalForProgramDir(QCoreApplication::applicationDirPath());
}

void AppConfig::loadLocalForProgramDir(const QString& programDir)
{
    const QString override = configDirectoryOverride();
    const QString primary = override.isEmpty() ? localConfigPathForExecutableDir(programDir)
                                               : override + QLatin1Char('/') + kLocalFileName;
    ConfigFileRead read = readConfigFile(primary);
    if (!read.opened) {
        if (!override.isEmpty()) {
            return;
        }
        const QString legacy = legacyLocalConfigPathForExecutableDir(programDir);
        if (QDir::cleanPath(legacy) == QDir::cleanPath(primary)) {
            return;
        }
        read = readConfigFile(legacy);
        if (!read.opened) {
            return;
        }
    }
    applyLocalJson(read.object);
}

bool AppConfig::saveLocal(QString* error) const
{
    return writeConfigFile(localConfigFilePath(), localJson(), error);
}

} // namespace Corva
