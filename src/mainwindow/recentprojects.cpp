#include "mainwindow/recentprojects.h"

#include "app/appconfig.h"
#include "app/lotlabelpresetseeding.h"
#include "mainwindow/documents/documentfiles.h"
#include "mainwindow/lotlabelpresets.h"
#include "model/project/project.h"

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

void seedWindowDefaults(Project& project)
{
    const bool wasModified = project.modified;
    const AppConfig* config = AppConfig::instance();
    project.setCoordSystem(config->defaultCoordSystem);
    BasemapSettings& slot = project.basemap_settings;
    const QString provider = config->lastBasemap.provider.trimmed();
    slot.provider = provider.isEmpty() ? QStringLiteral("bing_aerial") : provider;
    slot.opacity = 1.0;
    slot.pdf_prefetch_timeout_ms = qMax(1000, config->lastBasemap.pdfPrefetchTimeoutMs);
    slot.warn_on_approximate_datum = config->lastBasemap.warnOnApproximateDatum;
    slot.enabled = false;

    // The lot label fonts of the user's default preset; the starter presets are merged in
    // until the configuration records that they were.
    QJsonArray stored = config->lotLabelFontPresets;
    if (config->lotLabelFontPresetsSeeded < 2) {
        if (const std::optional<QJsonArray> seeded = seedStarterLotLabelFontPresets(stored)) {
            stored = *seeded;
        }
    }
    project.lot_label_fonts = lotLabelFontPresetFonts(lotLabelFontPresetsFromJson(stored),
                                                      config->lotLabelFontDefaultPreset);
    if (!wasModified) {
        project.modified = false;
    }
}

} // namespace Corva
