#include "model/file/restorableproject.h"

#include "model/file/lotrecordjson.h"
#include "model/file/projectfilewrite.h"
#include "model/lot/annotation/lotannotationjson.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcProjectFile, "corva.projectfile")

namespace Corva {

namespace {

// Entity arrays, in the order they are tested.
constexpr const char* kArrayPayloadKeys[] = {"poligonos_data",
                                             "lineas_data",
                                             "puntos_topograficos",
                                             "polylines_data",
                                             "textos_cad_data",
                                             "cotas_data",
                                             "secciones_viales_data",
                                             "road_cross_sections",
                                             "support_point_callouts_data",
                                             "puntos_apoyo_data",
                                             "ortomosaicos_data",
                                             "orthomosaics_data",
                                             "terrain_rasters",
                                             "point_cloud_layers",
                                             "layout_designs",
                                             "capas",
                                             "capas_semanticas"};

constexpr const char* kObjectPayloadKeys[] = {"project_data",        "coordinate_system_params",
                                              "project_crs",         "basemap_settings",
                                              "lotizacion_dinamica", "terrain_tin_surface",
                                              "terrain_contours",    "datos_lote_matriz",
                                              "layout_design_data",  "ui_state"};

bool looksLikeProjectJsonObject(const QJsonObject& root)
{
    for (const char* key : kArrayPayloadKeys) {
        if (root.value(QLatin1String(key)).isArray())
            return true;
    }
    for (const char* key : kObjectPayloadKeys) {
        if (root.value(QLatin1String(key)).isObject())
            return true;
    }
    return root.value(QLatin1String("version_guardado")).isString() &&
           root.value(QLatin1String("modo_operacion")).isString();
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QJsonObject readRestorableProject(const QByteArray& bytes, QString* message)
{
    const auto fail = [message](const QString& reason) {
        if (message)
            *message = reason;
        return QJsonObject();
    };
    if (bytes.size() > kMaxProjectFileBytes)
        return fail(QStringLiteral("el archivo es demasiado grande."));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return fail(QStringLiteral("el archivo no es JSON válido (posición %1: %2).")
                        .arg(error.offset)
                        .arg(error.errorString()));
    }
    if (!doc.isObject() || doc.object().isEmpty())
        return fail(QStringLiteral("el documento no contiene un proyecto."));
    const QJsonObject root = doc.object();
    if (!looksLikeProjectJsonObject(root))
        return fail(QStringLiteral("el documento no contiene datos de un proyecto."));
    return root;
}

RestorableProjectCheck checkRestorableProject(const QByteArray& bytes)
{
    RestorableProjectCheck result;
    const QJsonObject root = readRestorableProject(bytes, &result.message);
    if (root.isEmpty())
        return result;
    // A lot whose manual annotation data would not be accepted only loses that data when it is
    // read (it falls back to automatic placement); it must not make the whole project
    // unopenable or unsaveable.
    const QJsonArray lots = root.value(QLatin1String("poligonos_data")).toArray();
    for (const QJsonValue& lot : lots) {
        if (lotRecordCarriesRing(lot) && !LotAnnotationEditing::validateLotJson(lot.toObject()))
            ++result.lotsWithBadAnnotations;
    }
    result.root = root;
    return result;
}

ProjectFileBytes readProjectFileBytes(const QString& path)
{
    return readRegularFileBytes(path, kMaxProjectFileBytes);
}

QJsonObject readRestorableProjectFile(const QString& path)
{
    const ProjectFileBytes file = readProjectFileBytes(path);
    if (file.status != ProjectFileBytes::Status::Ok)
        return {};
    return readRestorableProject(file.bytes);
}

ProjectFileOpenResult openProjectFile(const QString& requestedPath)
{
    ProjectFileOpenResult result;
    // Through a link, the file it points at is the project: its backup sits beside it (saves
    // put it there), and a repair must replace it, not the link.
    QString ignored;
    const QString target = detail::resolveSaveTarget(requestedPath, &ignored);
    const QString& path = target.isEmpty() ? requestedPath : target;
    // Held for the whole open: a save of the same file finishing between reading the file and
    // setting it aside would otherwise have its good content moved away as damaged.
    detail::ProjectFilePathLock lock(path);
    const ProjectFileBytes main = readProjectFileBytes(path);
    if (main.status == ProjectFileBytes::Status::Unreadable) {
        // Not damaged, only unreachable: leave it and its backup exactly as they are.
        result.message = main.message;
        return result;
    }
    QString damage;
    if (main.status == ProjectFileBytes::Status::Ok) {
        const RestorableProjectCheck check = checkRestorableProject(main.bytes);
        if (!check.root.isEmpty()) {
            result.ok = true;
            result.root = check.root;
            result.lotsWithBadAnnotations = check.lotsWithBadAnnotations;
            return result;
        }
        damage = check.message;
    }

    const QString backupPath = path + QStringLiteral(".bak");
    const ProjectFileBytes backup = readProjectFileBytes(backupPath);
    const RestorableProjectCheck backupCheck = backup.status == ProjectFileBytes::Status::Ok
                                                   ? checkRestorableProject(backup.bytes)
                                                   : RestorableProjectCheck{};
    if (backupCheck.root.isEmpty()) {
        if (main.status == ProjectFileBytes::Status::Missing)
            result.message = main.message;
        else
            result.message = QStringLiteral("No se pudo abrir «%1»: %2 No hay una copia de "
                                            "respaldo utilizable.")
                                 .arg(nativePath(path), damage);
        return result;
    }

    result.ok = true;
    result.fromBackup = true;
    result.root = backupCheck.root;
    result.lotsWithBadAnnotations = backupCheck.lotsWithBadAnnotations;

    bool mayRestore = true;
    if (main.status == ProjectFileBytes::Status::Ok) {
        result.setAsidePath = setDamagedFileAside(path);
        if (result.setAsidePath.isEmpty()) {
            mayRestore = false;
            result.warnings << QStringLiteral(
                "Se abrió el respaldo; se conserva el archivo principal deteriorado");
        }
    }
    if (mayRestore) {
        // The restored file is as private as the backup it comes from.
        struct stat st;
        const int mode = ::stat(QFile::encodeName(backupPath).constData(), &st) == 0
                             ? int(st.st_mode & 07777)
                             : -1;
        QString error;
        if (detail::replaceFileAtomically(path, backup.bytes, &error, mode))
            result.mainFileRestored = true;
        else
            result.warnings << QStringLiteral(
                "No se pudo restituir el archivo principal; se conserva el respaldo");
    }
    for (const QString& w : std::as_const(result.warnings))
        qCWarning(lcProjectFile).noquote() << w;

    if (main.status == ProjectFileBytes::Status::Missing) {
        result.message = QStringLiteral("No se encontró «%1»; se abrió su copia de respaldo.")
                             .arg(nativePath(path));
    } else if (!result.setAsidePath.isEmpty()) {
        result.message = QStringLiteral("El archivo «%1» estaba dañado (%2). Se abrió su copia de "
                                        "respaldo y el archivo dañado se conservó como «%3».")
                             .arg(nativePath(path), damage, nativePath(result.setAsidePath));
    } else {
        result.message = QStringLiteral("El archivo «%1» estaba dañado (%2). Se abrió su copia de "
                                        "respaldo; el archivo dañado quedó sin cambios.")
                             .arg(nativePath(path), damage);
    }
    return result;
}

} // namespace Corva
