// Font manager: the scan. The walk and the reading of new or changed font files run on the
// global thread pool (discoverFonts); the GUI thread only registers files with the font
// database, eight per event-loop turn, from what the worker already read.

#include "cad/fonts/fontmanager.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QMutexLocker>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

namespace Corva {

namespace {

constexpr int kFilesPerTurn = 8;
constexpr int kMaxWatchedPaths = 512;

const QString& shxStatus()
{
    static const QString text = QStringLiteral("SHX · trazos propios en los textos CAD");
    return text;
}

} // namespace

void FontManager::rescan()
{
    if (m_scanning) {
        m_rescanPending = true;
        return;
    }
    m_scanning = true;
    m_messages.clear();
    emit scanStateChanged();

    QStringList paths;
    for (const Source& source : sources()) {
        paths.append(source.path);
    }
    // Snapshot of what the catalog knows, so the worker skips unchanged files unread.
    QHash<QString, FontFileStamp> known;
    {
        QMutexLocker locker(&m_lock);
        for (const FontFile& file : std::as_const(m_catalog)) {
            known.insert(file.path, {file.size, file.modified});
        }
    }
    auto* watcher = new QFutureWatcher<FontDiscovery>(this);
    connect(watcher, &QFutureWatcher<FontDiscovery>::finished, this, [this, watcher] {
        const FontDiscovery discovery = watcher->result();
        watcher->deleteLater();
        completeScan(discovery);
    });
    watcher->setFuture(QtConcurrent::run([paths, known] { return discoverFonts(paths, known); }));
}

void FontManager::completeScan(const FontDiscovery& discovery)
{
    m_messages = discovery.messages;

    const QStringList watchedFiles = m_watcher.files();
    const QStringList watchedFolders = m_watcher.directories();
    if (!watchedFiles.isEmpty()) {
        m_watcher.removePaths(watchedFiles);
    }
    if (!watchedFolders.isEmpty()) {
        m_watcher.removePaths(watchedFolders);
    }
    QStringList watchList = discovery.directories;
    for (const QString& source : std::as_const(m_userSources)) {
        if (QFileInfo(source).isFile()) {
            watchList.append(source);
        }
    }
    const QStringList toWatch = watchList.mid(0, kMaxWatchedPaths);
    const QStringList refused = toWatch.isEmpty() ? QStringList() : m_watcher.addPaths(toWatch);
    if (watchList.size() > kMaxWatchedPaths || !refused.isEmpty()) {
        m_messages.append(
            QStringLiteral("Algunas carpetas requieren «Volver a detectar» para revisar cambios."));
    }

    if (discovery.complete) {
        QSet<QString> found;
        for (const DiscoveredFontFile& file : discovery.files) {
            found.insert(file.path);
        }
        QList<FontFile> gone;
        {
            QMutexLocker locker(&m_lock);
            for (auto it = m_catalog.begin(); it != m_catalog.end();) {
                if (found.contains(it.key())) {
                    ++it;
                    continue;
                }
                gone.append(it.value());
                it = m_catalog.erase(it);
            }
        }
        for (const FontFile& file : std::as_const(gone)) {
            unregister(file);
        }
    }

    m_pending = discovery.files;
    m_pendingIndex = 0;
    registerNextBatch();
}

void FontManager::registerNextBatch()
{
    const qint64 end = qMin<qint64>(m_pendingIndex + kFilesPerTurn, m_pending.size());
    while (m_pendingIndex < end) {
        registerFile(m_pending.at(m_pendingIndex));
        ++m_pendingIndex;
    }
    if (m_pendingIndex < m_pending.size()) {
        QTimer::singleShot(0, this, &FontManager::registerNextBatch);
    } else {
        finishScan();
    }
}

void FontManager::registerFile(const DiscoveredFontFile& found)
{
    FontFile previous;
    bool hadEntry = false;
    {
        QMutexLocker locker(&m_lock);
        const auto it = m_catalog.constFind(found.path);
        if (it != m_catalog.constEnd()) {
            previous = it.value();
            hadEntry = true;
        }
    }
    if (hadEntry && previous.size == found.stamp.size && previous.modified == found.stamp.modified) {
        return;
    }
    if (!found.shx && !found.probed) {
        // The worker saw the file unchanged against an entry that is gone now; it is read and
        // registered at the next scan rather than on this thread.
        return;
    }
    if (hadEntry) {
        unregister(previous);
    }

    FontFile entry;
    entry.path = found.path;
    entry.size = found.stamp.size;
    entry.modified = found.stamp.modified;
    QString legacyFamily;
    QStringList faces;
    if (found.shx) {
        entry.status = shxStatus();
    } else {
        const int id = QFontDatabase::addApplicationFont(found.path);
        if (id < 0) {
            entry.status =
                QStringLiteral("No se pudo cargar · archivo inválido o formato no compatible");
        } else {
            entry.fontId = id;
            entry.families = QFontDatabase::applicationFontFamilies(id);
            legacyFamily = found.probe.legacyFamily;
            faces = found.probe.collectionFaces;
            entry.bold = found.probe.bold;
            entry.italic = found.probe.italic;
            entry.status = found.probe.cff
                               ? QStringLiteral("Cargada para Modelo / Layout / PDF · CFF no "
                                                "compatible con AutoCAD")
                               : QStringLiteral("Cargada");
        }
    }
    QMutexLocker locker(&m_lock);
    if (entry.fontId >= 0) {
        m_legacyFamilies.insert(entry.path, legacyFamily);
        m_collectionFaces.insert(entry.path, faces);
    }
    m_catalog.insert(entry.path, entry);
}

void FontManager::unregister(const FontFile& file)
{
    if (file.fontId >= 0) {
        QFontDatabase::removeApplicationFont(file.fontId);
    }
}

void FontManager::finishScan()
{
    m_pending.clear();
    m_pendingIndex = 0;
    m_scanning = false;
    databaseChanged();
    emit scanStateChanged();
    if (m_rescanPending) {
        m_rescanPending = false;
        QTimer::singleShot(0, this, &FontManager::rescan);
    }
}

void FontManager::databaseChanged()
{
    {
        QMutexLocker locker(&m_lock);
        m_generation.fetch_add(1, std::memory_order_acq_rel);
        m_inventoryStale = true;
        m_sharedResolutions.clear();
    }
    if (!m_scanning) {
        m_catalogChangedTimer.start();
    }
}

} // namespace Corva
