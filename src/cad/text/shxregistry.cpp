#include "cad/text/shxregistry.h"

#include "cad/text/cadfontservices.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace Corva {

bool cadFontFileIsStrokeFont(const QString& name)
{
    const QString t = name.trimmed();
    return t.isEmpty() || t.endsWith(QLatin1String(".shx"), Qt::CaseInsensitive)
           || !t.contains(QLatin1Char('.'));
}

namespace Shx {

namespace {

struct Registry
{
    QMutex mutex;
    QStringList paths;
};

Registry& registry()
{
    static Registry r;
    return r;
}

struct ResolutionMemo
{
    QMutex mutex;
    QHash<QString, QString> paths;
    quint64 generation = 0;
};

ResolutionMemo& memo()
{
    static ResolutionMemo m;
    return m;
}

QString searchFontFile(const QString& trimmed, const QString& fileName, const QString& shxDirs)
{
    const QFileInfo direct(trimmed);
    if (direct.isAbsolute() && direct.isFile()
        && direct.suffix().compare(QLatin1String("shx"), Qt::CaseInsensitive) == 0)
        return direct.absoluteFilePath();
    if (!shxDirs.isEmpty()) {
        const QString found = detail::findInDirectories(
            shxDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts), fileName, false);
        if (!found.isEmpty())
            return found;
    }
    for (const QString& file : CadFontServices::inventoryFiles()) {
        if (QFileInfo(file).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return file;
    }
    return detail::findInDirectories(autocadFontDirectories(), fileName, true);
}

} // namespace

QString detail::findInDirectories(const QStringList& folders, const QString& fileName, bool recursive)
{
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString joined = QDir(folder).filePath(fileName);
        if (QFileInfo(joined).isFile())
            return joined;
        QDirIterator it(folder, {QStringLiteral("*.shx"), QStringLiteral("*.SHX")}, QDir::Files,
                        recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext()) {
            it.next();
            if (it.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
                return it.filePath();
        }
    }
    return {};
}

QStringList autocadFontDirectories()
{
    return CadFontServices::cadProgramFontFolders();
}

QString resolveFontFile(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !cadFontFileIsStrokeFont(trimmed))
        return {};
    const QString token = cadFontToken(trimmed);
    if (token.isEmpty())
        return {};
    const QString fileName = token + QStringLiteral(".shx");
    const quint64 generation = CadFontServices::generation();
    const QString shxDirs = qEnvironmentVariable("CORVANTIS_SHX_DIRS");
    const QString key = token + QChar(0x1F) + shxDirs + QChar(0x1F)
                        + qEnvironmentVariable("CORVANTIS_AUTOCAD_FONT_DIRS");
    ResolutionMemo& m = memo();
    {
        QMutexLocker lock(&m.mutex);
        if (m.generation != generation) {
            m.paths.clear();
            m.generation = generation;
        }
        if (const auto it = m.paths.constFind(key); it != m.paths.cend())
            return it.value();
    }
    // The disk search and the load run without the memo lock.
    QString result = searchFontFile(trimmed, fileName, shxDirs);
    if (!result.isEmpty()) {
        const FontPtr font = Font::load(result);
        if (!font || !font->loaded || !(font->above >= 1 || font->kind == Font::BigFont))
            result.clear();
    }
    QMutexLocker lock(&m.mutex);
    if (m.paths.size() > 256)
        m.paths.clear();
    m.paths.insert(key, result);
    return result;
}

quint32 registryId(const QString& path)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const qsizetype at = r.paths.indexOf(path);
    if (at >= 0)
        return quint32(at + 1);
    r.paths.append(path);
    return quint32(r.paths.size());
}

QString registryPath(quint32 id)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    if (id < 1 || id > quint32(r.paths.size()))
        return {};
    return r.paths.at(qsizetype(id) - 1);
}

void tagFont(CadFont& font, const QString& mainPath, const QString& bigPath)
{
    if (!mainPath.isEmpty())
        font.setFeature(MainFontTag, registryId(mainPath));
    else
        font.unsetFeature(MainFontTag);
    if (!mainPath.isEmpty() && !bigPath.isEmpty())
        font.setFeature(BigFontTag, registryId(bigPath));
    else
        font.unsetFeature(BigFontTag);
}

namespace {

FontPtr loadTagged(const CadFont& font, CadFont::Tag tag)
{
    if (!font.isFeatureSet(tag))
        return nullptr;
    const QString path = registryPath(font.featureValue(tag));
    if (path.isEmpty())
        return nullptr;
    FontPtr f = Font::load(path);
    return f && f->loaded ? f : nullptr;
}

} // namespace

FontPtr taggedFont(const CadFont& font)
{
    FontPtr f = loadTagged(font, MainFontTag);
    return f && f->above > 0 && f->kind != Font::BigFont ? f : nullptr;
}

FontPtr taggedBigFont(const CadFont& font)
{
    FontPtr f = loadTagged(font, BigFontTag);
    return f && f->kind == Font::BigFont ? f : nullptr;
}

bool applyStyleFontFile(CadFont& font, const QString& fontFile, const QString& bigFontFile)
{
    const QString main = resolveFontFile(fontFile);
    QString big;
    if (!main.isEmpty() && !bigFontFile.trimmed().isEmpty())
        big = resolveFontFile(bigFontFile);
    tagFont(font, main, big);
    return !main.isEmpty();
}

} // namespace Shx
} // namespace Corva
