#include "cad/fonts/fontsourcepath.h"

#include <QDir>
#include <QFileInfo>

namespace Corva {

QString normalizedFontSourcePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty()) {
            return QDir::cleanPath(canonical);
        }
    }
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString current = absolute;
    QStringList trailing;
    // Each step drops one component, so the walk ends at the root.
    for (;;) {
        const QFileInfo here(current);
        if (here.exists()) {
            const QString canonical = here.canonicalFilePath();
            if (!canonical.isEmpty()) {
                return QDir::cleanPath(canonical + QLatin1Char('/') + trailing.join(QLatin1Char('/')));
            }
        }
        const QString parent = QFileInfo(current).path();
        if (parent == current || parent.isEmpty()) {
            return absolute;
        }
        trailing.prepend(QFileInfo(current).fileName());
        current = parent;
    }
}

QStringList autocadApplicationRoots()
{
    return {QStringLiteral("/Applications"), QStringLiteral("/Applications/Autodesk"),
            QDir::homePath() + QStringLiteral("/Applications")};
}

QStringList autocadFontFolders(const QStringList& roots)
{
    QStringList result;
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot;
    for (const QString& root : roots) {
        QDir rootDir(root);
        rootDir.setNameFilters({QStringLiteral("AutoCAD*")});
        QStringList bundles;
        for (const QFileInfo& entry : rootDir.entryInfoList(folders, QDir::Name)) {
            if (entry.suffix() == QLatin1String("app")) {
                bundles.append(entry.absoluteFilePath());
                continue;
            }
            QDir inner(entry.absoluteFilePath());
            inner.setNameFilters({QStringLiteral("AutoCAD*.app")});
            for (const QFileInfo& bundle : inner.entryInfoList(folders, QDir::Name)) {
                bundles.append(bundle.absoluteFilePath());
            }
        }
        for (const QString& bundle : bundles) {
            const QString fonts = bundle + QStringLiteral("/Contents/Resources/Fonts");
            if (QFileInfo(fonts).isDir()) {
                result.append(normalizedFontSourcePath(fonts));
            }
        }
    }
    return result;
}

} // namespace Corva
