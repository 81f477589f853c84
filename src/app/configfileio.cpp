#include "app/configfileio.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace Corva {

ConfigFileRead readConfigFile(const QString& path)
{
    ConfigFileRead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return result;
    }
    result.opened = true;
    const QByteArray bytes = file.readAll();
    file.close();

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error == QJsonParseError::NoError) {
        if (doc.isObject()) {
            result.object = doc.object();
        }
        return result;
    }

    const QString aside = path + QStringLiteral(".corrupt-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::remove(aside);
    if (QFile::rename(path, aside)) {
        result.setAsidePath = aside;
        qWarning().noquote() << QStringLiteral("[Config] El archivo de configuración %1 no es "
                                               "JSON válido (%2, posición %3); se apartó como %4 "
                                               "y se usan los valores predeterminados.")
                                    .arg(path, parseError.errorString())
                                    .arg(parseError.offset)
                                    .arg(aside);
    } else {
        qWarning().noquote() << QStringLiteral("[Config] El archivo de configuración %1 no es "
                                               "JSON válido (%2) y no se pudo apartar.")
                                    .arg(path, parseError.errorString());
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
