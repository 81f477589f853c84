#include "cad/fonts/fontdiscovery.h"

#include "cad/fonts/fontsourcepath.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace Corva {

namespace {

class Walk
{
public:
    Walk(const QHash<QString, FontFileStamp>& known, const FontDiscoveryLimits& limits)
        : m_known(known), m_limits(limits)
    {
    }

    void visit(const QString& path, int depth)
    {
        const qint64 taken = m_visits++;
        if (depth > m_limits.maxDepth || taken >= m_limits.maxVisits) {
            result.complete = false;
            return;
        }
        const QFileInfo info(path);
        if (!info.isDir()) {
            watchNearestExistingFolder(info);
        }
        if (!info.exists() || !info.isReadable()) {
            result.messages.append(QStringLiteral("No se puede leer: %1").arg(path));
            return;
        }
        if (!info.isDir()) {
            addFile(info);
            return;
        }
        const QString folder = normalizedFontSourcePath(path);
        if (m_foldersSeen.contains(folder)) {
            return;
        }
        m_foldersSeen.insert(folder);
        watch(folder);
        const QFileInfoList entries = QDir(path).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (m_visits > m_limits.maxVisits) {
                result.complete = false;
                return;
            }
            visit(entry.absoluteFilePath(), depth + 1);
        }
    }

    FontDiscovery result;

private:
    void addFile(const QFileInfo& info)
    {
        const QString suffix = info.suffix().toLower();
        const bool shx = suffix == QLatin1String("shx");
        if (!shx && suffix != QLatin1String("ttf") && suffix != QLatin1String("otf") &&
            suffix != QLatin1String("ttc")) {
            return;
        }
        // Only regular files: a FIFO or device named like a font would block or never end.
        if (!info.isFile()) {
            return;
        }
        const QString path = normalizedFontSourcePath(info.absoluteFilePath());
        if (m_filesSeen.contains(path)) {
            return;
        }
        m_filesSeen.insert(path);
        DiscoveredFontFile file;
        file.path = path;
        file.stamp = fontFileStamp(path);
        file.shx = shx;
        const auto known = m_known.constFind(path);
        if (!shx && (known == m_known.constEnd() || !(known.value() == file.stamp))) {
            file.probe = probeFontFile(path);
            file.probed = true;
        }
        result.files.append(file);
    }

    void watchNearestExistingFolder(const QFileInfo& info)
    {
        QString current = info.absolutePath();
        for (;;) {
            if (QFileInfo(current).isDir()) {
                watch(normalizedFontSourcePath(current));
                return;
            }
            const QString parent = QFileInfo(current).path();
            if (parent == current || parent.isEmpty()) {
                return;
            }
            current = parent;
        }
    }

    void watch(const QString& folder)
    {
        if (!m_watched.contains(folder)) {
            m_watched.insert(folder);
            result.directories.append(folder);
        }
    }

    const QHash<QString, FontFileStamp>& m_known;
    const FontDiscoveryLimits m_limits;
    qint64 m_visits = 0;
    QSet<QString> m_filesSeen;
    QSet<QString> m_foldersSeen;
    QSet<QString> m_watched;
};

} // namespace

FontFileStamp fontFileStamp(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return {};
    }
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

FontDiscovery discoverFonts(const QStringList& sources, const QHash<QString, FontFileStamp>& known,
                            const FontDiscoveryLimits& limits)
{
    Walk walk(known, limits);
    for (const QString& source : sources) {
        walk.visit(source, 0);
    }
    if (!walk.result.complete) {
        walk.result.messages.append(
            QStringLiteral("Búsqueda parcial: selecciona carpetas de fuentes más específicas."));
    }
    return walk.result;
}

} // namespace Corva
