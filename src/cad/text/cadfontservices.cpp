#include "cad/text/cadfontservices.h"

#include "cad/fonts/fontmanager.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>


namespace Corva::CadFontServices {

namespace {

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
    return FontManager::instance()->generation();
}

void fontsChanged()
{
    FontManager::instance()->databaseChanged();
}

QStringList inventoryFiles()
{
    QStringList files;
    for (const FontManager::FontFile& file : FontManager::instance()->files())
        files.append(file.path);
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
    return FontManager::instance()->resolve(family).family;
}

} // namespace Corva::CadFontServices
