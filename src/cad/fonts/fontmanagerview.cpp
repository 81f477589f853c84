#include "cad/fonts/fontmanagerview.h"

#include "cad/fonts/fontmanager.h"
#include "cad/fonts/fontnames.h"
#include "model/project/project.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>

namespace Corva::FontManagerView {

QStringList uniqueNames(const QStringList& names)
{
    QMap<QString, QString> byKey;
    for (const QString& name : names) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty()) {
            byKey.insert(foldFontName(trimmed), trimmed);
        }
    }
    return byKey.values();
}

QStringList projectFonts(const Project* project)
{
    if (!project) {
        return {};
    }
    QStringList names;
    for (const TextData& text : project->textos_cad_data) {
        names.append(text.font_family);
    }
    for (const Project::LineData& line : project->lineas_data) {
        if (!line.leader.isEmpty()) {
            names.append(FontManager::fontsInJson(line.leader));
        }
    }
    if (!project->cotas_data.isEmpty()) {
        names.append(QStringLiteral("Arial"));
    }
    for (const SupportPointCallout& callout : project->support_point_callouts_data) {
        names.append(callout.font_family);
    }
    for (const LayoutEntry& entry : project->layout_designs) {
        names.append(FontManager::fontsInJson(entry.data));
    }
    return uniqueNames(names);
}

Contents build(const FontManager& manager, const QStringList& projectFonts)
{
    Contents contents;
    QHash<QString, QStringList> filesByFamily;
    for (const FontManager::FontFile& file : manager.files()) {
        if (file.fontId < 0) {
            ++contents.shxOrIncompatible;
        } else {
            ++contents.loadedFiles;
            for (const QString& family : file.families) {
                filesByFamily[foldFontName(family)].append(file.path);
            }
        }
        contents.files.append({QFileInfo(file.path).fileName(),
                               file.families.join(QStringLiteral(", ")), file.status, file.path});
    }
    for (const QString& family : manager.families()) {
        const QStringList paths = filesByFamily.value(foldFontName(family));
        QString origin;
        if (paths.size() == 1) {
            origin = QFileInfo(paths.first()).fileName();
        } else if (paths.size() > 1) {
            origin = QStringLiteral("%1 archivos de fuente").arg(paths.size());
        } else {
            origin = QStringLiteral("Sistema");
        }
        contents.families.append({family, origin, paths.join(QLatin1Char('\n'))});
    }
    for (const QString& name : projectFonts) {
        const FontManager::Resolution resolution = manager.resolve(name);
        contents.project.append(
            {name, resolution.family, FontManager::statusText(resolution.status)});
        if (resolution.status == FontManager::AutomaticFallback ||
            resolution.status == FontManager::ShxStroke) {
            ++contents.unresolved;
        }
    }
    for (const FontManager::Source& source : manager.sources()) {
        const QFileInfo info(source.path);
        contents.sources.append(
            {source.path,
             source.automatic ? QStringLiteral("Automática") : QStringLiteral("Agregada"),
             info.exists() && info.isReadable() ? QStringLiteral("Disponible")
                                                : QStringLiteral("No disponible"),
             source.automatic});
    }
    if (manager.isScanning()) {
        contents.summary = QStringLiteral("Detectando y cargando fuentes…");
    } else {
        contents.summary = QStringLiteral("Familias: %1 · Archivos cargados: %2 · SHX / no "
                                          "compatibles: %3 · Por resolver en el proyecto: %4")
                               .arg(contents.families.size())
                               .arg(contents.loadedFiles)
                               .arg(contents.shxOrIncompatible)
                               .arg(contents.unresolved);
    }
    if (!manager.lastError().isEmpty()) {
        contents.summary += QLatin1Char('\n') + manager.lastError();
    }
    if (!manager.messages().isEmpty()) {
        contents.summary += QLatin1Char('\n') + manager.messages().join(QLatin1Char('\n'));
    }
    return contents;
}

bool familyMatches(const QString& family, const QString& search)
{
    return family.contains(search, Qt::CaseInsensitive);
}

QString previewStyleSheet(const QFont& font)
{
    QString family = font.family();
    family.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    family.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("QLabel { background: white; color: #17251c; padding: 10px; border: 1px "
                          "solid #aab6ae; font-family: '%1'; font-size: 20pt; font-weight: %2; "
                          "font-style: %3; }")
        .arg(family)
        .arg(font.weight())
        .arg(font.style() == QFont::StyleNormal ? QStringLiteral("normal")
                                                : QStringLiteral("italic"));
}

} // namespace Corva::FontManagerView
