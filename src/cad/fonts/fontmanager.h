#pragma once

// The one process-wide inventory of the fonts that CAD texts, labels, sheets and DXF files use.
// Besides the installed fonts it loads font files (TrueType, OpenType, collections, SHX) from
// the folders and files the user chose, from a managed folder beside its settings file and,
// while automatic discovery is on, from the font folders of AutoCAD installations; it keeps
// substitutions for fonts a drawing names but the computer lacks, and resolves any font name
// to a family that can be drawn.
//
// Threads: everything but `resolve`, `families`, `sourceFileForFamily`, `files`, `substitution`
// and `generation` runs on the GUI thread. The walk over the sources and the reading of new font
// files run on the global thread pool; registration with the font database runs on the GUI
// thread, eight files per event-loop turn. The recursive lock guards the catalog, the name
// registries, the substitutions and the inventory; `generation` is atomic and read without it.

#include "cad/fonts/fontdiscovery.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QStringList>
#include <QTimer>

#include <atomic>

namespace Corva {

class FontManager : public QObject
{
    Q_OBJECT
public:
    struct Source
    {
        QString path;           // normalised
        bool automatic = false; // managed or AutoCAD folder; false for what the user added
        bool operator==(const Source&) const = default;
    };

    struct FontFile
    {
        QString path; // normalised; the catalog key
        QStringList families;
        QString status;
        int fontId = -1; // application font id; -1 for SHX files and refused files
        qint64 size = 0;
        qint64 modified = 0;
        bool bold = false;
        bool italic = false;
    };

    enum Status {
        Available = 0,
        AvailableByFileName = 1,
        Substituted = 2,
        AutomaticFallback = 3,
        ShxStroke = 4,
    };

    struct Resolution
    {
        QString requested; // trimmed
        QString family;    // what is drawn
        Status status = Available;
    };

    // The settings file: $CORVANTIS_FONT_CONFIG when set, else "font-manager.json" in the
    // program's configuration folder.
    static QString defaultSettingsPath();
    static FontManager* instance();

    explicit FontManager(const QString& settingsPath, QObject* parent = nullptr);
    ~FontManager() override;

    void initialize();

    QString settingsPath() const { return m_settingsPath; }
    QString managedDirectory() const;
    QStringList automaticDirectories() const;
    QList<Source> sources() const;
    // The AutoCAD application roots searched by automatic discovery (tests point them at a
    // folder of their own).
    void setAutomaticRoots(const QStringList& roots) { m_automaticRoots = roots; }

    void addSources(const QStringList& paths);
    void removeSource(const QString& path);
    void setAutomaticDiscovery(bool on);
    bool setSubstitution(const QString& missingName, const QString& family);
    void clearSubstitution(const QString& missingName);
    QString substitution(const QString& missingName) const;
    void saveSettings();

    bool automaticDiscovery() const { return m_automatic; }
    bool isScanning() const { return m_scanning; }
    bool isInitialized() const { return m_initialized; }
    QString lastError() const { return m_lastError; }
    QStringList messages() const { return m_messages; }
    QStringList userSources() const { return m_userSources; }
    quint64 generation() const { return m_generation.load(std::memory_order_acquire); }
    QList<FontFile> files() const;

    void rescan();
    void databaseChanged();

    // Inventory and resolution.
    QStringList families() const;
    Resolution resolve(const QString& name) const;
    static QString statusText(int status);
    QString sourceFileForFamily(const QString& family, bool bold, bool italic) const;
    static QStringList fontsInJson(const QJsonValue& value);
    void ensureInventory() const;

signals:
    void catalogChanged();
    void scanStateChanged();

private:
    void readSettings();
    void completeScan(const FontDiscovery& discovery);
    void registerNextBatch();
    void registerFile(const DiscoveredFontFile& file);
    void finishScan();
    void unregister(const FontFile& file);

    // Tells the per-thread resolution memos of two managers apart, also when one is created
    // where another was destroyed.
    const quint64 m_serial;
    const QString m_settingsPath;
    QStringList m_userSources;
    QHash<QString, QString> m_substitutions;
    QMap<QString, FontFile> m_catalog;
    QList<DiscoveredFontFile> m_pending;
    qint64 m_pendingIndex = 0;
    QStringList m_messages;
    QString m_lastError;
    bool m_initialized = false;
    bool m_automatic = true;
    bool m_scanning = false;
    bool m_rescanPending = false;
    std::atomic<quint64> m_generation{1};
    QTimer m_catalogChangedTimer;
    QFileSystemWatcher m_watcher;
    QTimer m_rescanTimer;
    mutable QRecursiveMutex m_lock;
    QStringList m_automaticRoots;

    // Name registries of the registered files, by normalised path (under the lock).
    QHash<QString, QString> m_legacyFamilies;
    QHash<QString, QStringList> m_collectionFaces;

    // Inventory (under the lock), rebuilt when stale.
    mutable bool m_inventoryStale = true;
    mutable QStringList m_familyList;
    mutable QHash<QString, QString> m_familyIndex;
    mutable QHash<QString, QString> m_fileIndex;
    mutable QHash<QString, Resolution> m_sharedResolutions;
};

} // namespace Corva
