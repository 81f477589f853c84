#include "cad/text/cadfontservices.h"

#include "app/fontmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace Corva::CadFontServices {

namespace {

std::atomic<quint64>& generationCounter()
{
    static std::atomic<quint64> counter{1};
    return counter;
}

struct FolderSetting
{
    QMutex mutex;
    QStringList folders;
};

FolderSetting& folderSetting()
{
    static FolderSetting setting;
    return setting;
}

} // namespace

quint64 generation()
{
    return generationCounter().load(std::memory_order_acquire);
}

void fontsChanged()
{
    generationCounter().fetch_add(1, std::memory_order_acq_rel);
}

QStringList inventoryFiles()
{
    // The font sources the user named as single files; folders are the inventory's business.
    QStringList files;
    for (const QString& source : FontManager::instance()->sources()) {
        const QFileInfo info(source);
        if (info.isFile())
            files.append(info.absoluteFilePath());
    }
    files.sort();
    return files;
}

QStringList cadProgramFontFolders()
{
    QStringList candidates;
    {
        FolderSetting& s = folderSetting();
        QMutexLocker lock(&s.mutex);
        candidates = s.folders;
    }
    candidates += qEnvironmentVariable("CORVANTIS_AUTOCAD_FONT_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList folders;
    for (const QString& c : std::as_const(candidates)) {
        const QFileInfo info(c.trimmed());
        if (!c.trimmed().isEmpty() && info.isDir() && !folders.contains(info.absoluteFilePath()))
            folders.append(info.absoluteFilePath());
    }
    return folders;
}

void setCadProgramFontFolders(const QStringList& folders)
{
    FolderSetting& s = folderSetting();
    QMutexLocker lock(&s.mutex);
    if (s.folders == folders)
        return;
    s.folders = folders;
    lock.unlock();
    fontsChanged();
}

QString resolvedFamily(const QString& family)
{
    const QString wanted = family.trimmed();
    if (wanted.isEmpty())
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (QFontDatabase::hasFamily(wanted))
        return wanted;
    // fontconfig aliases (Arial -> Liberation Sans and the like) resolve through QFontInfo.
    return QFontInfo(QFont(wanted)).family();
}

} // namespace Corva::CadFontServices
