#include "app/startup/startupsettings.h"

#include "app/appconfig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTranslator>

#include <algorithm>

namespace Corva {

QString normalizedCanvasBackend(QString value)
{
    return value.trimmed().toLower() == QLatin1String("opengl") ? QStringLiteral("opengl")
                                                                : QStringLiteral("auto");
}

QString requestedCanvasBackend(int argc, const char* const* argv)
{
    const QString fromEnvironment =
        normalizedCanvasBackend(qEnvironmentVariable("CORVANTIS_CANVAS_BACKEND"));
    if (fromEnvironment != QLatin1String("auto")) {
        return fromEnvironment;
    }
    if (!argv || argc < 1 || !argv[0] || argv[0][0] == '\0') {
        return QStringLiteral("auto");
    }
    QString program = QDir::fromNativeSeparators(QString::fromLocal8Bit(argv[0]));
    if (QDir::isRelativePath(program)) {
        program = QDir::current().absoluteFilePath(program);
    }
    const QString programDir = QFileInfo(program).absolutePath();

    QString path;
    const QString override = AppConfig::configDirectoryOverride();
    if (!override.isEmpty()) {
        path = override + QStringLiteral("/corvantis_config.json");
    } else {
        path = AppConfig::localConfigPathForExecutableDir(programDir);
        if (!QFileInfo::exists(path)) {
            path = AppConfig::legacyLocalConfigPathForExecutableDir(programDir);
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return QStringLiteral("auto");
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) {
        return QStringLiteral("auto");
    }
    const QJsonValue value = doc.object().value(QStringLiteral("canvas_render_backend"));
    return value.isString() ? normalizedCanvasBackend(value.toString()) : QStringLiteral("auto");
}

QStringList translationDirectories(const QString& applicationDir, const QString& workingDir)
{
    QStringList dirs;
    dirs.append(applicationDir + QStringLiteral("/translations"));
    QDir resources(applicationDir);
    if (resources.cdUp() && resources.cd(QStringLiteral("Resources"))) {
        dirs.append(resources.filePath(QStringLiteral("translations")));
    }
    dirs.append(QDir(workingDir).filePath(QStringLiteral("translations")));
    dirs.removeDuplicates();
    return dirs;
}

bool installTranslation(const QString& language, QTranslator& translator)
{
    if (language != QLatin1String("en")) {
        return false;
    }
    const QString fileName = QStringLiteral("corvantis_%1.qm").arg(language);
    const QStringList dirs =
        translationDirectories(QCoreApplication::applicationDirPath(), QDir::currentPath());
    for (const QString& dir : dirs) {
        if (translator.load(fileName, dir)) {
            QCoreApplication::installTranslator(&translator);
            return true;
        }
    }
    return false;
}

QString interfaceFontFamily(const QStringList& available, const QString& currentFamily)
{
    // macOS system faces first; on Linux these are normally absent and the application's
    // own default family is used.
    for (const char* preferred : {".AppleSystemUIFont", "Helvetica Neue", "Arial"}) {
        const QString name = QString::fromLatin1(preferred);
        if (available.contains(name, Qt::CaseInsensitive)) {
            return name;
        }
    }
    const QString current = currentFamily.trimmed();
    return current.isEmpty() ? QStringLiteral("Arial") : current;
}

QFont interfaceFont()
{
    const QString family =
        interfaceFontFamily(QFontDatabase::families(), QApplication::font().family());
    QFont font(family, 9);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

InitialGeometry initialWindowGeometry(const std::optional<QRect>& availableArea, bool compact)
{
    InitialGeometry result;
    if (!availableArea) {
        result.geometry = QRect(100, 100, 1400, 900);
        return result;
    }
    const QRect& area = *availableArea;
    const int w = area.width();
    const int h = area.height();
    int width = static_cast<int>(w * 0.96);
    width = std::min(std::min(std::max(width, 900), w), 1400);
    int height = static_cast<int>(h * 0.96);
    height = std::min(std::min(std::max(height, 640), h), 900);
    const int left = area.left() + (w - width) / 2;
    const int top = area.top() + (h - height) / 2;
    result.geometry = QRect(left, top, width, height);
    result.startMaximized = compact || w < 1400 || h < 900;
    return result;
}

} // namespace Corva
