#include "app/fontmanager.h"

#include "app/appconfig.h"
#include "app/configfileio.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>

namespace Corva {

namespace {

// A folder with more fonts than this is a mistake (a whole disk named as a source); stop
// there rather than stall the start-up.
constexpr int kMaxFontsPerFolder = 2000;

bool isFontFile(const QFileInfo& info)
{
    const QString suffix = info.suffix().toLower();
    return info.isFile() && (suffix == QLatin1String("ttf") || suffix == QLatin1String("otf") ||
                             suffix == QLatin1String("ttc"));
}

} // namespace

FontManagerSettings fontManagerSettingsFromJson(const QJsonObject& json)
{
    FontManagerSettings settings;
    const QJsonValue automatic = json.value(QStringLiteral("automatic"));
    settings.automatic = automatic.isBool() ? automatic.toBool() : true;
    for (const QJsonValue& value : json.value(QStringLiteral("sources")).toArray()) {
        const QString path = value.toString().trimmed();
        if (!path.isEmpty()) {
            settings.sources.append(path);
        }
    }
    return settings;
}

FontManager* FontManager::instance()
{
    static FontManager manager;
    return &manager;
}

QString FontManager::settingsFilePath()
{
    return effectiveGlobalConfigDir() + QStringLiteral("/font_manager.json");
}

void FontManager::initialize()
{
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    const ConfigFileRead read = readConfigFile(settingsFilePath());
    if (!read.opened) {
        return;
    }
    const FontManagerSettings settings = fontManagerSettingsFromJson(read.object);
    m_automatic = settings.automatic;
    m_sources = settings.sources;
    for (const QString& path : std::as_const(m_sources)) {
        registerSource(path);
    }
}

void FontManager::registerSource(const QString& path)
{
    const QFileInfo info(path);
    QList<QFileInfo> files;
    if (info.isDir()) {
        const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (files.size() >= kMaxFontsPerFolder) {
                break;
            }
            if (isFontFile(entry)) {
                files.append(entry);
            }
        }
    } else if (isFontFile(info)) {
        files.append(info);
    }
    for (const QFileInfo& file : files) {
        const int id = QFontDatabase::addApplicationFont(file.absoluteFilePath());
        if (id < 0) {
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!m_families.contains(family)) {
                m_families.append(family);
            }
        }
    }
}

} // namespace Corva
