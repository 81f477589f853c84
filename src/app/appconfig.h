#pragma once

#include "app/adminsystem.h"
#include "app/basemapconfig.h"
#include "app/custommapproviderconfig.h"
#include "app/exportnamingconfig.h"
#include "app/snappreferences.h"
#include "geo/coordsystemparams.h"
#include "model/format/formatconfig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace Corva {

class CredentialStore;

// The home folder followed by "/.corvantis_pro".
QString globalConfigDir();
// CORVANTIS_CONFIG_DIR when set, else globalConfigDir().
QString effectiveGlobalConfigDir();

// The program's settings that outlive a project. Callers read and assign the public members
// directly and then persist them with saveGlobal (user and outside world: "config.json") or
// saveLocal (this installation's interface and habits: "corvantis_config.json"). Nothing is
// written at exit. GUI thread only, apart from construction through instance().
class AppConfig
{
public:
    // Defaults of every member, plus the built-in countries; reads no file.
    AppConfig();
    AppConfig(const AppConfig&) = delete;
    AppConfig& operator=(const AppConfig&) = delete;
    ~AppConfig();

    static AppConfig* instance();

    QString defaultCountry = QStringLiteral("Peru");
    QMap<QString, AdminSystem> builtinAdminSystems;
    QMap<QString, AdminSystem> customAdminSystems;
    FormatConfig formats;
    ExportNamingConfig exportNaming;
    CoordSystemParams defaultCoordSystem;
    QString memoriaMode = QStringLiteral("Tradicional");
    QString memoriaCoordFormat = QStringLiteral("YX");
    QString boundaryNamingMode = QStringLiteral("Cardinal");
    bool memoriaAltSystemTable = false;
    QString memoriaAltTablePresentation = QStringLiteral("separate");
    QString uiLanguage = QStringLiteral("es");
    bool canvasWhiteBackground = true;
    QString contextMenuTheme = QStringLiteral("blanco");
    QJsonArray crsFavorites;
    QJsonArray crsRecent;
    QJsonArray lotLabelFontPresets;
    int lotLabelFontPresetsSeeded = 0;
    QString lotLabelFontDefaultPreset;
    QString canvasRenderBackend = QStringLiteral("auto");
    bool zoomHairlineMode = false;
    bool layerSubtypesEnabled = false;
    QStringList layerSubtypeValues;
    QString googleMapsApiKey;
    BasemapConfig lastBasemap;
    QList<CustomMapProviderConfig> customMapProviders;
    SnapPreferences mainCanvasSnap;
    SnapPreferences layoutDesignerSnap;
    bool autosaveEnabled = true;
    int autosaveIntervalMinutes = 5;
    QString memoriaTemplatesDir;
    QMap<QString, QString> memoriaTemplatesByMode;
    QString userCompany;
    QString userEngineer;
    QString userCip;
    QString doziziroProfessionalName;
    QString doziziroProfessionalPhone;
    bool doziziroShowName = false;
    bool doziziroShowPhone = false;
    int uiScaleMode = 0; // 0 automatic, 1 manual
    int uiScalePercent = 100;
    int uiRowExtraPixels = 0;
    int uiLeftPanelWidth = 420;

    // ---- Files -------------------------------------------------------------------------
    // A missing file leaves every member as it is. A file that exists but does not parse as
    // JSON is moved aside (".corrupt-<date>") with a warning in the log and read as an object
    // without keys, so it is never silently overwritten by the next save.
    void loadGlobal();
    void loadLocal();
    // loadLocal for a program living in `programDir` (its legacy local file sits there).
    void loadLocalForProgramDir(const QString& programDir);
    // Write through a temporary file in the same folder and a rename, so a failed save
    // leaves the previous file whole. On failure they return false and give the reason in
    // Spanish through `error` (when given).
    bool saveGlobal(QString* error = nullptr) const;
    bool saveLocal(QString* error = nullptr) const;

    static QString configDirectoryOverride();
    static QString globalConfigFilePath();
    static QString localConfigFilePath();
    static QString localConfigPathForExecutableDir(const QString& dir);
    static QString legacyLocalConfigPathForExecutableDir(const QString& dir);

    // The store that keeps the map API key; the platform keychain unless replaced (tests).
    void setCredentialStore(std::shared_ptr<CredentialStore> store);
    static QString googleMapsApiKeyEntry();

    // ---- Normalising setters -----------------------------------------------------------
    void setUiLanguage(const QString& value);
    void setCanvasRenderBackend(const QString& value);
    void setContextMenuTheme(const QString& value);
    void setLayerSubtypeValues(const QStringList& values);
    void setGoogleMapsApiKey(const QString& key);
    void setMemoriaAltTablePresentation(const QString& value);
    static QString normalizedUiLanguage(const QString& value, const QString& fallback);

    // ---- Number formats ----------------------------------------------------------------
    FormatConfig formatConfig() const { return formats; }
    void setFormatConfig(const FormatConfig& config) { formats = config; }
    static QJsonObject formatConfigToJson(const FormatConfig& config);
    static FormatConfig formatConfigFromJson(const QJsonObject& json, const FormatConfig& fallback);
    QString formatDistance(double metres) const;
    QString formatArea(double squareMetres) const;
    QString formatHectares(double squareMetres) const;
    QString formatCoordinate(double value) const;
    QString formatElevation(double value) const;

    // ---- Map providers -----------------------------------------------------------------
    void setLastBasemapConfig(const BasemapConfig& config);
    static QJsonObject basemapConfigToJson(const BasemapConfig& config);
    static BasemapConfig basemapConfigFromJson(const QJsonObject& json,
                                               const BasemapConfig& fallback);
    void setCustomMapProviders(const QList<CustomMapProviderConfig>& providers);
    void addOrReplaceCustomMapProvider(const CustomMapProviderConfig& config);
    bool removeCustomMapProvider(const QString& key);
    static QJsonObject customMapProviderToJson(const CustomMapProviderConfig& config);
    static CustomMapProviderConfig customMapProviderFromJson(const QJsonObject& json);

    // ---- Report templates --------------------------------------------------------------
    QString memoriaCustomTemplate(const QString& mode) const;
    void setMemoriaCustomTemplate(const QString& mode, const QString& reference);
    void clearMemoriaCustomTemplate(const QString& mode);
    static QString bundledMemoriaTemplateReference(const QString& path);
    static QString bundledMemoriaTemplateFileName(const QString& reference);
    static QString resolveMemoriaTemplatePath(const QString& reference, const QString& shippedDir);

    // ---- Countries ---------------------------------------------------------------------
    void initBuiltinCountries();
    QStringList availableCountries() const;
    QStringList builtinCountries() const;
    AdminSystem adminSystem(const QString& country) const;
    void addCustomCountry(const QString& country, const AdminSystem& system);
    void removeCustomCountry(const QString& country);
    bool isCustomCountry(const QString& country) const;

    // JSON forms of the files, exposed so that the key tables can be checked directly.
    QJsonObject globalJson() const;
    void applyGlobalJson(const QJsonObject& json);
    QJsonObject localJson() const;
    void applyLocalJson(const QJsonObject& json);

private:
    CredentialStore& credentialStore() const;

    mutable std::shared_ptr<CredentialStore> m_credentials;
};

} // namespace Corva
