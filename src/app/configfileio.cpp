#include "app/configfileio.h"

#include "model/file/localfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace Corva {

namespace {

// Settings files are a few kilobytes; anything near this is not one of them.
constexpr qint64 kMaxConfigFileBytes = qint64(16) << 20;

} // namespace

ConfigFileRead readConfigFile(const QString& path)
{
    ConfigFileRead result;
    const RegularFileBytes file = readRegularFileBytes(path, kMaxConfigFileBytes);
    if (file.status == RegularFileBytes::Status::Missing) {
        return result;
    }
    if (file.status == RegularFileBytes::Status::Unreadable) {
        // A pipe, a device or a folder under the name is refused without being opened for
        // reading, so that it can never hold up the start-up.
        qWarning().noquote() << QStringLiteral("[Config] %1 Se usan los valores predeterminados.")
                                    .arg(file.message);
        return result;
    }
    result.opened = true;

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.bytes, &parseError);
    if (parseError.error == QJsonParseError::NoError && doc.isObject()) {
        result.object = doc.object();
        return result;
    }
    // Valid JSON that is not an object holds no settings either: it is kept aside like any
    // damaged file instead of being overwritten by the next save.
    const QString problem = parseError.error != QJsonParseError::NoError
                                ? QStringLiteral("no es JSON válido (%1, posición %2)")
                                      .arg(parseError.errorString())
                                      .arg(parseError.offset)
                                : QStringLiteral("no es JSON válido como configuración (no es un "
                                                 "objeto)");
    result.setAsidePath = setDamagedFileAside(path);
    if (!result.setAsidePath.isEmpty()) {
        qWarning().noquote() << QStringLiteral("[Config] El archivo de configuración %1 %2; se "
                                               "apartó como %3 y se usan los valores "
                                               "predeterminados.")
                                    .arg(path, problem, result.setAsidePath);
    } else {
        qWarning().noquote() << QStringLiteral("[Config] El archivo de configuración %1 %2 y no se "
                                               "pudo apartar.")
                                    .arg(path, problem);
    }
    return result;
}

bool writeConfigFile(const QString& path, const QJsonObject& object, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error) {
            *error = QStringLiteral("No se pudo crear la carpeta de configuración %1.").arg(folder);
        }
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = QStringLiteral("No se pudo abrir el archivo de configuración %1 para "
                                    "escribir: %2")
                         .arg(path, file.errorString());
        }
        return false;
    }
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        if (error) {
            *error = QStringLiteral("No se pudo escribir el archivo de configuración %1: %2")
                         .arg(path, reason);
        }
        return false;
    }
    // commit() syncs the temporary file to disk before renaming it over the old one.
    if (!file.commit()) {
        if (error) {
            *error = QStringLiteral("No se pudo guardar el archivo de configuración %1: %2")
                         .arg(path, file.errorString());
        }
        return false;
    }
    return true;
}

} // namespace Corva
