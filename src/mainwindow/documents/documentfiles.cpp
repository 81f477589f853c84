#include "mainwindow/documents/documentfiles.h"

#include "model/project/project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Corva {

QString autoSavePathFor(const QString& projectPath)
{
    if (projectPath.isEmpty()) {
        return {};
    }
    return projectPath + QStringLiteral(".autosave");
}

void removeAutoSaveFiles(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".bak"));
}

int cleanOrphanTempFiles(const QString& folder, int minimumAgeHours, const QDateTime& now)
{
    if (folder.isEmpty()) {
        return 0;
    }
    QDir dir(folder);
    if (!dir.exists()) {
        return 0;
    }
    const qint64 minimumAgeSeconds = qint64(minimumAgeHours) * 3600;
    const QFileInfoList candidates =
        dir.entryInfoList({QStringLiteral(".cvx_save_*"), QStringLiteral(".cvq_save_*")},
                          QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    int removed = 0;
    for (const QFileInfo& info : candidates) {
        const QDateTime changed = info.lastModified();
        if (!changed.isValid() || changed.secsTo(now) < minimumAgeSeconds) {
            continue;
        }
        if (QFile::remove(info.absoluteFilePath())) {
            ++removed;
        }
    }
    return removed;
}

bool sameProjectFilePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty()) {
        return a.isEmpty() && b.isEmpty();
    }
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
           == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

bool ensureProjectParentDirectory(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    return QDir(folder).exists() || QDir().mkpath(folder);
}

bool projectHasSaveableData(const Project& p)
{
    if (!p.poligonos_data.isEmpty() || !p.lineas_data.isEmpty()
        || !p.puntos_topograficos.isEmpty() || !p.polylines_data.isEmpty()
        || !p.textos_cad_data.isEmpty() || !p.cotas_data.isEmpty()
        || !p.secciones_viales_data.isEmpty() || !p.support_point_callouts_data.isEmpty()
        || !p.gnss_sessions.isEmpty() || !p.ortomosaicos_data.isEmpty()
        || !p.terrain_rasters.isEmpty() || !p.point_cloud_layers.isEmpty()
        || !p.terrain_tin_surface.triangles.isEmpty() || !p.terrain_contours.lines.isEmpty()
        || !p.lotizacion_dinamica.isEmpty() || !p.project_data.isEmpty()) {
        return true;
    }
    for (const LayoutEntry& entry : p.layout_designs) {
        // Every window gives a project an empty "Layout 1" entry; only a design, a file or a
        // name the user chose makes an entry content.
        static const QRegularExpression defaultName(QStringLiteral("^Layout \\d+$"));
        const QString name = entry.name.trimmed();
        if (!entry.data.isEmpty() || !entry.file_path.trimmed().isEmpty()
            || (!name.isEmpty() && !defaultName.match(name).hasMatch())) {
            return true;
        }
    }
    return false;
}

QString documentDisplayName(const Project& project, const QString& untitledName)
{
    if (!project.project_file_path.isEmpty()) {
        return QFileInfo(project.project_file_path).completeBaseName();
    }
    return untitledName.isEmpty() ? QStringLiteral("Sin título") : untitledName;
}

QString adjacentDocumentId(const QStringList& ids, const QString& activeId, int step)
{
    const int count = int(ids.size());
    if (count < 2) {
        return {};
    }
    const int position = qMax(0, int(ids.indexOf(activeId)));
    return ids.at(((position + step) % count + count) % count);
}

} // namespace Corva
