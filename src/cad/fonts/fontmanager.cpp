// Font manager: lifetime, settings file, sources and substitutions. The scan lives in
// fontmanager_scan.cpp, the inventory and name resolution in fontmanager_inventory.cpp.

#include "cad/fonts/fontmanager.h"

#include "app/appconfig.h"
#include "app/configfileio.h"
#include "cad/fonts/fontnames.h"
#include "cad/fonts/fontsourcepath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSet>
#include <QThread>

namespace Corva {

namespace {

quint64 nextSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

} // namespace

QString FontManager::defaultSettingsPath()
{
    if (qEnvironmentVariableIsSet("CORVANTIS_FONT_CONFIG")) {
        return qEnvironmentVariable("CORVANTIS_FONT_CONFIG");
    }
    return effectiveGlobalConfigDir() + QStringLiteral("/font-manager.json");
}

FontManager* FontManager::instance()
{
    // Caches on paint threads may be the first to ask; the manager still belongs to the
    // application's thread, where its timers, watcher and registrations run.
    static FontManager* const manager = [] {
        QCoreApplication* app = QCoreApplication::instance();
        const bool onAppThread = !app || QThread::currentThread() == app->thread();
        auto* created = new FontManager(defaultSettingsPath(), onAppThread ? app : nullptr);
        if (!onAppThread) {
            created->moveToThread(app->thread());
        }
        return created;
    }();
    return manager;
}

FontManager::FontManager(const QString& settingsPath, QObject* parent)
    : QObject(parent),
      m_serial(nextSerial()),
      m_settingsPath(settingsPath),
      m_automaticRoots(autocadApplicationRoots())
{
    m_catalogChangedTimer.setSingleShot(true);
    m_catalogChangedTimer.setInterval(0);
    m_rescanTimer.setSingleShot(true);
    m_rescanTimer.setInterval(350);
    connect(&m_catalogChangedTimer, &QTimer::timeout, this, &FontManager::catalogChanged);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::fontDatabaseChanged, this, &FontManager::databaseChanged);
    }
    const auto restartRescan = [this] { m_rescanTimer.start(); };
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, restartRescan);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, restartRescan);
    connect(&m_rescanTimer, &QTimer::timeout, this, &FontManager::rescan);
}

FontManager::~FontManager() = default;

QString FontManager::managedDirectory() const
{
    return QFileInfo(m_settingsPath).absolutePath() + QStringLiteral("/fonts");
}

QStringList FontManager::automaticDirectories() const
{
    return autocadFontFolders(m_automaticRoots);
}

QList<FontManager::Source> FontManager::sources() const
{
    QList<Source> result;
    QSet<QString> seen;
    const auto add = [&](const QString& path, bool automatic) {
        const QString normalized = normalizedFontSourcePath(path);
        if (!seen.contains(normalized)) {
            seen.insert(normalized);
            result.append({normalized, automatic});
        }
    };
    for (const QString& path : m_userSources) {
        add(path, false);
    }
    add(managedDirectory(), true);
    if (m_automatic) {
        for (const QString& path : automaticDirectories()) {
            add(path, true);
        }
    }
    return result;
}

void FontManager::initialize()
{
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    readSettings();
    QDir().mkpath(managedDirectory());
    databaseChanged();
    rescan();
}

void FontManager::readSettings()
{
    if (!QFileInfo::exists(m_settingsPath)) {
        return;
    }
    // The shared reader refuses what is not a regular file and sets damaged content aside,
    // so the next save cannot overwrite what the user may still want to recover.
    const ConfigFileRead read = readConfigFile(m_settingsPath);
    if (!read.opened || !read.setAsidePath.isEmpty()) {
        m_lastError =
            QStringLiteral("No se pudo leer la configuración de fuentes: %1").arg(m_settingsPath);
        return;
    }
    const QJsonObject& object = read.object;
    const QJsonValue automatic = object.value(QStringLiteral("automatic"));
    m_automatic = automatic.isBool() ? automatic.toBool() : true;
    for (const QJsonValue& value : object.value(QStringLiteral("sources")).toArray()) {
        if (!value.isString() || value.toString().trimmed().isEmpty()) {
            continue;
        }
        m_userSources.append(normalizedFontSourcePath(value.toString()));
    }
    const QJsonObject substitutions = object.value(QStringLiteral("substitutions")).toObject();
    QMutexLocker locker(&m_lock);
    for (auto it = substitutions.begin(); it != substitutions.end(); ++it) {
        if (it.value().isString()) {
            m_substitutions.insert(foldFontName(it.key()), it.value().toString());
        }
    }
}

void FontManager::saveSettings()
{
    QJsonObject substitutions;
    {
        QMutexLocker locker(&m_lock);
        for (auto it = m_substitutions.cbegin(); it != m_substitutions.cend(); ++it) {
            substitutions.insert(it.key(), it.value());
        }
    }
    QJsonObject object;
    object.insert(QStringLiteral("version"), 1);
    object.insert(QStringLiteral("automatic"), m_automatic);
    object.insert(QStringLiteral("sources"), QJsonArray::fromStringList(m_userSources));
    object.insert(QStringLiteral("substitutions"), substitutions);
    QString error;
    if (!writeConfigFile(m_settingsPath, object, &error)) {
        m_lastError = QStringLiteral("No se pudo guardar la configuración: %1").arg(error);
        return;
    }
    m_lastError.clear();
}

void FontManager::addSources(const QStringList& paths)
{
    QSet<QString> known;
    for (const QString& path : std::as_const(m_userSources)) {
        known.insert(normalizedFontSourcePath(path));
    }
    for (const QString& path : paths) {
        if (path.trimmed().isEmpty()) {
            continue;
        }
        const QString normalized = normalizedFontSourcePath(path);
        if (!known.contains(normalized)) {
            known.insert(normalized);
            m_userSources.append(normalized);
        }
    }
    saveSettings();
    rescan();
}

void FontManager::removeSource(const QString& path)
{
    const QString target = normalizedFontSourcePath(path);
    QStringList kept;
    for (const QString& source : std::as_const(m_userSources)) {
        if (normalizedFontSourcePath(source) != target) {
            kept.append(source);
        }
    }
    m_userSources = kept;
    saveSettings();
    rescan();
}

void FontManager::setAutomaticDiscovery(bool on)
{
    if (on == m_automatic) {
        return;
    }
    m_automatic = on;
    saveSettings();
    rescan();
}

bool FontManager::setSubstitution(const QString& missingName, const QString& family)
{
    const QString key = foldFontName(missingName);
    {
        QMutexLocker locker(&m_lock);
        ensureInventory();
        const QString installed = m_familyIndex.value(foldFontName(family));
        if (key.isEmpty() || installed.isEmpty()) {
            return false;
        }
        m_substitutions.insert(key, installed);
    }
    saveSettings();
    databaseChanged();
    return true;
}

void FontManager::clearSubstitution(const QString& missingName)
{
    {
        QMutexLocker locker(&m_lock);
        m_substitutions.remove(foldFontName(missingName));
    }
    saveSettings();
    databaseChanged();
}

QString FontManager::substitution(const QString& missingName) const
{
    QMutexLocker locker(&m_lock);
    return m_substitutions.value(foldFontName(missingName));
}

QList<FontManager::FontFile> FontManager::files() const
{
    QMutexLocker locker(&m_lock);
    return m_catalog.values();
}

} // namespace Corva
