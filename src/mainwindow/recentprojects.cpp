#include "mainwindow/recentprojects.h"

#include "app/appconfig.h"
#include "mainwindow/documents/documentfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace Corva {

namespace {

constexpr int kMaxRecent = 20;

QString recentFilePath()
{
    return QDir(effectiveGlobalConfigDir()).filePath(QStringLiteral("recent_projects.json"));
}

} // namespace

QStringList loadRecentProjects()
{
    QFile file(recentFilePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20) {
        return {};
    }
    QStringList list;
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array()) {
        const QString path = v.toString();
        if (!path.isEmpty() && list.size() < kMaxRecent && !list.contains(path)) {
            list << path;
        }
    }
    return list;
}

bool saveRecentProjects(const QStringList& paths)
{
    if (!QDir().mkpath(effectiveGlobalConfigDir())) {
        return false;
    }
    QSaveFile file(recentFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Indented));
    return file.commit();
}

QStringList promotedRecentProjects(const QStringList& list, const QString& path)
{
    QStringList result;
    if (!path.isEmpty()) {
        result << path;
    }
    for (const QString& p : list) {
        if (result.size() >= kMaxRecent) {
            break;
        }
        if (!sameProjectFilePath(p, path)) {
            result << p;
        }
    }
    return result;
}

} // namespace Corva
