#include "dxf/read/gisvectorreading.h"

#include "uikit/processwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace Corva {

namespace {

// The helper beside the program, else on the system path (absolute entries only, so that a
// program in the current folder is never started).
QString findRastiva()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const char* name : {"Rastiva", "Rastiva.exe"}) {
        const QFileInfo beside(QDir(appDir).filePath(QLatin1String(name)));
        if (!appDir.isEmpty() && beside.isFile() && beside.isExecutable())
            return beside.absoluteFilePath();
    }
    const QStringList entries =
        qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const char* name : {"Rastiva", "Rastiva.exe"})
        for (const QString& entry : entries) {
            if (QDir::isRelativePath(entry))
                continue;
            const QFileInfo candidate(QDir(entry).filePath(QLatin1String(name)));
            if (candidate.isFile() && candidate.isExecutable())
                return candidate.absoluteFilePath();
        }
    return {};
}

QProcessEnvironment helperEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QDir app(QCoreApplication::applicationDirPath());
    QString gdal = app.filePath(QStringLiteral("share/gdal"));
    if (!QFileInfo(gdal).isDir())
        gdal = app.filePath(QStringLiteral("../Resources/gdal"));
    QString proj = app.filePath(QStringLiteral("share/proj"));
    if (!QFileInfo(proj).isDir())
        proj = app.filePath(QStringLiteral("../Resources/proj"));
    if (QFileInfo(gdal).isDir())
        env.insert(QStringLiteral("GDAL_DATA"), QDir::toNativeSeparators(QDir::cleanPath(gdal)));
    if (QFileInfo(proj).isDir()) {
        const QString p = QDir::toNativeSeparators(QDir::cleanPath(proj));
        env.insert(QStringLiteral("PROJ_DATA"), p);
        env.insert(QStringLiteral("PROJ_LIB"), p);
    }
    const QString ssl = app.filePath(QStringLiteral("etc/ssl/openssl.cnf"));
    if (QFileInfo(ssl).isFile())
        env.insert(QStringLiteral("OPENSSL_CONF"), QDir::toNativeSeparators(ssl));
    const QString modules = app.filePath(QStringLiteral("lib/ossl-modules"));
    if (QFileInfo(modules).isDir())
        env.insert(QStringLiteral("OPENSSL_MODULES"), QDir::toNativeSeparators(modules));
    // The program's folder first on the helper's path (with this platform's separator).
    QString path = env.value(QStringLiteral("PATH"));
    const QString native = QDir::toNativeSeparators(app.absolutePath());
    if (!path.contains(native, Qt::CaseInsensitive))
        path = native + QDir::listSeparator() + path;
    env.insert(QStringLiteral("PATH"), path);
    return env;
}

} // namespace

bool runRastivaReadVector(const QString& inputPath, QJsonObject& answer, QString& error)
{
    const QString helper = findRastiva();
    if (helper.isEmpty()) {
        error = QStringLiteral(
            "No se encontró Rastiva junto a Corvantis. Recompile el proyecto con GDAL habilitado.");
        return false;
    }
    // GDAL only ever gets an existing local file, by its absolute path (never a virtual
    // network path, never something that reads as an option).
    const QFileInfo input(inputPath);
    if (inputPath.startsWith(QLatin1String("/vsi")) || !input.isFile()) {
        error = QStringLiteral("El GeoPackage no es un archivo local existente: %1").arg(inputPath);
        return false;
    }
    // A private folder (owner only) for the answer, removed with everything in it.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/corvantis_vector_XXXXXX"));
    if (!folder.isValid()) {
        error = QStringLiteral("No se pudo crear archivo temporal para GeoPackage.");
        return false;
    }
    const QString answerPath = folder.filePath(QStringLiteral("respuesta.json"));
    {
        QFile f(answerPath);
        if (!f.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("No se pudo crear archivo temporal para GeoPackage.");
            return false;
        }
    }
    QProcess process;
    process.setProcessEnvironment(helperEnvironment());
    process.start(helper, {QStringLiteral("read-vector"), input.absoluteFilePath(), answerPath});
    if (!process.waitForStarted(10000)) {
        error = QStringLiteral("No se pudo iniciar Rastiva: %1").arg(process.errorString());
        return false;
    }
    if (!waitForProcessFinished(process, 180000,
                                QCoreApplication::translate("Corva", "Leyendo GeoPackage..."))) {
        process.kill();
        process.waitForFinished(3000);
        error = QStringLiteral("Rastiva tardó demasiado leyendo el GeoPackage.");
        return false;
    }
    const QString stderrText = QString::fromUtf8(process.readAllStandardError()).trimmed();
    const QByteArray stdoutText = process.readAllStandardOutput().trimmed();
    if (process.exitStatus() == QProcess::CrashExit) {
        error = QStringLiteral("Rastiva se detuvo inesperadamente leyendo el GeoPackage.");
        return false;
    }
    const QJsonDocument reply = QJsonDocument::fromJson(stdoutText);
    const QJsonObject replyObject = reply.object();
    if (reply.isObject() && replyObject.value(QLatin1String("ok")).toBool(false)) {
        QFile f(answerPath);
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("No se pudo abrir la respuesta vectorial de Rastiva.");
            return false;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            error = QStringLiteral("GeoPackage produjo JSON inválido: %1")
                        .arg(parseError.error != QJsonParseError::NoError
                                 ? parseError.errorString()
                                 : QStringLiteral("no es un objeto"));
            return false;
        }
        const QJsonObject object = doc.object();
        if (object.value(QLatin1String("ok")).toBool(false)) {
            answer = object;
            error.clear();
            return true;
        }
        error = object.value(QLatin1String("error")).toString();
        if (error.isEmpty())
            error = QStringLiteral("No se pudo leer el GeoPackage.");
        return false;
    }
    error = replyObject.value(QLatin1String("error")).toString().trimmed();
    if (error.isEmpty())
        error = stderrText;
    if (error.isEmpty())
        error = QStringLiteral("Respuesta inválida de Rastiva leyendo GeoPackage.");
    return false;
}

DxfBridge::CrsInfo crsInfoFromGdalVectorJson(const QJsonObject& crs)
{
    DxfBridge::CrsInfo info;
    info.hasPrj = crs.value(QLatin1String("hasPrj")).toBool(false);
    info.isGeographic = crs.value(QLatin1String("isGeographic")).toBool(false);
    info.isUtm = crs.value(QLatin1String("isUtm")).toBool(false);
    info.isPsad56 = crs.value(QLatin1String("isPsad56")).toBool(false);
    info.utmZone = crs.value(QLatin1String("utmZone")).toInt(0);
    info.utmHemisphere =
        crs.value(QLatin1String("utmHemisphere")).toString(QStringLiteral("S"))
                .compare(QLatin1String("N"), Qt::CaseInsensitive) == 0
        ? 'N'
        : 'S';
    return info;
}

QStringList stringListFromJsonArray(const QJsonArray& array)
{
    QStringList out;
    out.reserve(array.size());
    for (const QJsonValue& v : array)
        out.append(v.isString() ? v.toString() : QString());
    return out;
}

void ShapefileAttributeStep::operator()(DxfBridge::DxfPolygon& polygon) const
{
    if (fieldNames.isEmpty() || recordNumber < 1 || recordNumber > rows.size())
        return;
    polygon.attributeNames = fieldNames;
    polygon.attributeValues = rows.at(recordNumber - 1);
}

} // namespace Corva
