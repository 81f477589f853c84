// The project document: the frame that writes and reads every section in a fixed order, the
// header and coordinate-system keys, and the Project members of the file layer.

#include "model/project/project.h"

#include "model/file/basegeometryjson.h"
#include "model/file/entitysectionsjson.h"
#include "model/file/jsonfieldreaders.h"
#include "model/file/layersjson.h"
#include "model/file/lotrecordjson.h"
#include "model/file/projectsectionsjson.h"
#include "model/file/roadcrosssectionjson.h"
#include "model/file/savedversion.h"
#include "model/file/supportpointcalloutjson.h"
#include "model/file/surveypointjson.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcProjectDocument, "corva.projectfile.document")

namespace Corva {

namespace {

using namespace Qt::StringLiterals;

QString operationModeText(ProjectOperationMode mode)
{
    switch (mode) {
    case ProjectOperationMode::Perimetrico:
        return u"Perimétrico"_s;
    case ProjectOperationMode::Lotizacion:
        return u"Lotización"_s;
    case ProjectOperationMode::Subdivision:
        return u"Subdivisión"_s;
    }
    return QString();
}

QString writtenCoordinateMode(const CoordSystemParams& cs)
{
    return cs.isLocal() ? u"local"_s : u"utm"_s;
}

} // namespace

QJsonObject projectCrsJson(const CoordSystemParams& cs)
{
    QJsonObject crs{{"utm_zone"_L1, cs.zone},
                    {"hemisphere"_L1, QString(cs.hemisphere)},
                    {"datum_id"_L1, cs.normalizedDatumId()},
                    {"datum_label"_L1, cs.resolvedDatumLabel()},
                    {"is_projected"_L1, true},
                    {"projection_family"_L1, cs.projectionFamily()},
                    {"coordinate_mode"_L1, writtenCoordinateMode(cs)}};
    if (cs.isCustomProjectedSystem())
        crs.insert("projected_system_id"_L1, cs.projected_system_id);
    return crs;
}

namespace {

QJsonObject summary(const Project& p)
{
    return QJsonObject{
        {"total_poligonos"_L1, int(p.poligonos_data.size())},
        {"total_lineas"_L1, int(p.lineas_data.size())},
        {"total_puntos_topo"_L1, int(p.puntos_topograficos.size())},
        {"total_polylines"_L1, int(p.polylines_data.size())},
        {"total_textos_cad"_L1, int(p.textos_cad_data.size())},
        {"total_secciones_viales"_L1, int(p.secciones_viales_data.size())},
        {"total_puntos_geodesicos"_L1, int(p.project_data.geodetic_support_points.size())},
        {"total_sesiones_gnss"_L1, int(p.gnss_sessions.size())},
        {"total_ortomosaicos"_L1, int(p.ortomosaicos_data.size())},
        {"total_capas_externas"_L1, int(p.external_map_layers.size())},
        {"total_nubes_puntos"_L1, int(p.point_cloud_layers.size())},
        {"modo_operacion"_L1, operationModeText(p.modo_operacion)},
        {"tiene_sistema_coordenadas"_L1, p.coordinate_system_params.isValid()},
        {"tiene_calibracion_local"_L1, !p.local_site_calibration.pairs.isEmpty()},
    };
}

void writeCoordinateSystem(QJsonObject& root, const Project& p)
{
    const CoordSystemParams& cs = p.coordinate_system_params;
    // Written also when the system does not validate: its measurement mode, datum shift and
    // pivot live in these objects and would otherwise be lost; the reader keeps the values as
    // held and validity is judged where they are used.
    QJsonObject params{{"zone"_L1, cs.zone},
                       {"hemisphere"_L1, QString(cs.hemisphere)},
                       {"datum"_L1, cs.resolvedDatumLabel()},
                       {"datum_label"_L1, cs.resolvedDatumLabel()},
                       {"coordinate_mode"_L1, writtenCoordinateMode(cs)}};
    if (cs.isCustomProjectedSystem())
        params.insert("projected_system_id"_L1, cs.projected_system_id);
    if (std::fabs(p.datum_delta_e) > 1e-9 || std::fabs(p.datum_delta_n) > 1e-9) {
        params.insert("datum_delta_e"_L1, p.datum_delta_e);
        params.insert("datum_delta_n"_L1, p.datum_delta_n);
    }
    if (p.datum_pivot && p.datum_pivot->isValid())
        params.insert("datum_pivot"_L1, p.datum_pivot->toJson());
    root.insert("coordinate_system_params"_L1, params);

    QJsonObject crs = projectCrsJson(cs);
    if (p.measurement_mode == 1)
        crs.insert("measurement"_L1, QJsonObject{{"mode"_L1, u"geodesic"_s}});
    root.insert("project_crs"_L1, crs);

    if (!p.local_site_calibration.pairs.isEmpty())
        root.insert("local_site_calibration"_L1, p.local_site_calibration.toJson());
}

QChar hemisphereFrom(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QLatin1Char('S') : t.at(0).toUpper();
}

void applyDatumLabel(CoordSystemParams& cs, const QString& label)
{
    cs.datum_label = label;
    cs.datum = label.contains("PSAD"_L1, Qt::CaseInsensitive) ? Datum::PSAD56 : Datum::WGS84;
}

void applyCoordinateMode(CoordSystemParams& cs, const QString& text)
{
    if (text.trimmed().toLower() == "local"_L1) {
        cs.coordinate_mode = u"local"_s;
        cs.projected_system_id.clear();
    } else {
        cs.coordinate_mode = u"utm"_s;
    }
}

void readCoordinateSystem(const QJsonObject& root, Project& p)
{
    p.measurement_mode = 0;
    p.datum_delta_e = 0.0;
    p.datum_delta_n = 0.0;
    p.datum_pivot.reset();
    CoordSystemParams& cs = p.coordinate_system_params;
    const bool hasCrs = root.contains("project_crs"_L1);
    const bool hasParams = root.contains("coordinate_system_params"_L1);
    const QJsonObject params = root.value("coordinate_system_params"_L1).toObject();
    if (hasCrs) {
        const QJsonObject crs = root.value("project_crs"_L1).toObject();
        const QString mode = crs.value("measurement"_L1).toObject().value("mode"_L1).toString();
        p.measurement_mode = mode.trimmed().compare("geodesic"_L1, Qt::CaseInsensitive) == 0;
        cs.zone = FileRead::integer(crs, u"utm_zone"_s, 18);
        cs.hemisphere = hemisphereFrom(FileRead::string(crs, u"hemisphere"_s, u"S"_s));
        QString label;
        if (crs.value("datum_label"_L1).isString())
            label = crs.value("datum_label"_L1).toString().trimmed();
        else if (crs.value("datum_id"_L1).isString())
            label = crs.value("datum_id"_L1).toString();
        else
            label = u"WGS84"_s;
        applyDatumLabel(cs, label);
        cs.projected_system_id = FileRead::string(crs, u"projected_system_id"_s);
        const QString modeText = crs.value("coordinate_mode"_L1).isString()
                                     ? crs.value("coordinate_mode"_L1).toString()
                                     : FileRead::string(crs, u"projection_family"_s);
        applyCoordinateMode(cs, modeText);
    } else if (hasParams) {
        cs.zone = FileRead::integer(params, u"zone"_s, 18);
        QString hemisphere = u"S"_s;
        if (params.value("hemisphere"_L1).isString())
            hemisphere = params.value("hemisphere"_L1).toString();
        else if (params.value("hemisferio"_L1).isString())
            hemisphere = params.value("hemisferio"_L1).toString();
        cs.hemisphere = hemisphereFrom(hemisphere);
        QString label = u"WGS 84"_s;
        if (params.value("datum_label"_L1).isString())
            label = params.value("datum_label"_L1).toString();
        else if (params.value("datum"_L1).isString())
            label = params.value("datum"_L1).toString();
        applyDatumLabel(cs, label.trimmed());
        cs.projected_system_id = FileRead::string(params, u"projected_system_id"_s);
        const QString modeText = params.value("coordinate_mode"_L1).isString()
                                     ? params.value("coordinate_mode"_L1).toString()
                                     : FileRead::string(params, u"system_type"_s);
        applyCoordinateMode(cs, modeText);
    }
    // The datum shift and pivot live only in the parameters object, whichever object gave the
    // system itself.
    if (hasParams) {
        const QJsonValue de = params.value("datum_delta_e"_L1);
        const QJsonValue dn = params.value("datum_delta_n"_L1);
        if (de.isDouble() && std::isfinite(de.toDouble()))
            p.datum_delta_e = de.toDouble();
        if (dn.isDouble() && std::isfinite(dn.toDouble()))
            p.datum_delta_n = dn.toDouble();
        if (!cs.isLocal() && cs.projected_system_id.isEmpty())
            cs.projected_system_id = FileRead::string(params, u"projected_system_id"_s);
        if (params.value("datum_pivot"_L1).isObject()) {
            const DatumPivot pivot =
                DatumPivot::fromJson(params.value("datum_pivot"_L1).toObject());
            if (pivot.isValid())
                p.datum_pivot = pivot;
        }
    }
    if (root.value("local_site_calibration"_L1).isObject())
        p.local_site_calibration =
            LocalSiteCalibration::fromJson(root.value("local_site_calibration"_L1).toObject());
}

void readHeader(const QJsonObject& root, Project& p)
{
    const QString saved = FileRead::string(root, u"version_guardado"_s);
    QString loaded = saved;
    const QString origin = FileRead::string(root, u"version_origen_guardado"_s).trimmed();
    if (!origin.isEmpty() && (saved.trimmed().isEmpty() || savedVersionTextIsNewer(origin, saved)))
        loaded = origin;
    p.version_origen_guardado = loaded;
    p.ruta_dxf_original = FileRead::string(root, u"ruta_dxf_original"_s);
    const QString mode = FileRead::string(root, u"modo_operacion"_s, u"Perimétrico"_s);
    if (mode == u"Lotización"_s)
        p.modo_operacion = ProjectOperationMode::Lotizacion;
    else if (mode == u"Subdivisión"_s)
        p.modo_operacion = ProjectOperationMode::Subdivision;
    else
        p.modo_operacion = ProjectOperationMode::Perimetrico;
}

} // namespace

QJsonObject Project::serializeToJsonObject(const QString& path) const
{
    QJsonObject root;
    // 1. Header.
    root.insert("version_guardado"_L1, currentSavedVersion());
    if (path.endsWith(".autosave"_L1, Qt::CaseInsensitive) && loadedFileIsNewerThanApp())
        root.insert("version_origen_guardado"_L1, version_origen_guardado);
    root.insert("ruta_dxf_original"_L1, ruta_dxf_original);
    root.insert("fecha_modificacion_proyecto"_L1,
                QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_s));
    root.insert("modo_operacion"_L1, operationModeText(modo_operacion));
    root.insert("resumen_proyecto"_L1, summary(*this));

    // 2-3. Coordinate system and local site calibration.
    writeCoordinateSystem(root, *this);

    // 4. Map, web viewer, external layers, project data, GNSS.
    ProjectSections::writeMapAndViewer(root, *this);

    // 5. Entities.
    QJsonArray lots;
    for (const Lot& lot : poligonos_data)
        lots.append(lotToJson(lot));
    root.insert("poligonos_data"_L1, lots);
    root.insert("lineas_data"_L1, baseGeometryListToJson(lineas_data));
    root.insert("puntos_topograficos"_L1, surveyPointListToJson(puntos_topograficos));
    if (!secciones_viales_data.isEmpty())
        root.insert("secciones_viales_data"_L1, roadCrossSectionListToJson(secciones_viales_data));
    if (!support_point_callouts_data.isEmpty())
        root.insert("support_point_callouts_data"_L1,
                    supportPointCalloutListToJson(support_point_callouts_data));
    writeEntitySectionsAfterCallouts(root, *this, path);

    // 6. Layouts.
    ProjectSections::writeLayouts(root, *this);

    // 7. Fonts, annotation profiles, UI state and formats.
    ProjectSections::writePresentation(root, *this);

    // 8. Layers and semantic layers.
    writeLayerSections(*this, root);
    return root;
}

QByteArray Project::serializeToJsonBytes(const QString& path) const
{
    return QJsonDocument(serializeToJsonObject(path)).toJson(QJsonDocument::Indented);
}

ProjectFileSnapshot Project::fileSnapshot(const QString& path) const
{
    return takeProjectFileSnapshot([&] { return serializeToJsonBytes(path); });
}

bool Project::saveToJson(const QString& path, ProjectFileWriteResult* result) const
{
    return writeJsonBytesAtomic(path, fileSnapshot(path), result);
}

bool Project::writeJsonBytesAtomic(const QString& path, const ProjectFileSnapshot& snapshot,
                                   ProjectFileWriteResult* result)
{
    const ProjectFileWriteResult r = writeProjectFileAtomic(path, snapshot);
    if (result)
        *result = r;
    return r.ok;
}

bool Project::loadFromJson(const QString& path, ProjectFileOpenResult* report)
{
    ProjectFileOpenResult opened = openProjectFile(path);
    const QJsonObject root = opened.root;
    opened.root = QJsonObject();
    if (report)
        *report = opened;
    if (!opened.ok)
        return false;
    loadFromJsonObject(root, path, report);
    return true;
}

void Project::loadFromJsonObject(const QJsonObject& root, const QString& path,
                                 ProjectFileOpenResult* report)
{
    clear();
    readHeader(root, *this);
    readCoordinateSystem(root, *this);
    ProjectSections::readMapAndViewer(root, *this);

    // Records that carry no ring are counted first, so that the list reserves room only for the
    // lots that will be built: a file of a million "{}" must not cost a million lots.
    const QJsonArray lots = root.value("poligonos_data"_L1).toArray();
    qsizetype lotCount = 0;
    for (const QJsonValue& v : lots)
        lotCount += lotRecordCarriesRing(v) ? 1 : 0;
    poligonos_data.reserve(lotCount);
    for (const QJsonValue& v : lots) {
        if (lotRecordCarriesRing(v))
            poligonos_data.append(lotFromJson(v.toObject()));
    }
    const int skippedLots = int(std::min<qsizetype>(lots.size() - lotCount, INT_MAX));
    if (skippedLots > 0) {
        const QString warning =
            QStringLiteral("Se omitieron %1 registros de lote sin vértices.").arg(skippedLots);
        qCWarning(lcProjectDocument).noquote() << warning;
        if (report) {
            report->lotRecordsSkipped = skippedLots;
            report->warnings << warning;
        }
    }
    readBaseGeometryList(root.value("lineas_data"_L1), lineas_data);
    readSurveyPointList(root.value("puntos_topograficos"_L1), puntos_topograficos);
    readRoadCrossSections(root, secciones_viales_data);
    readSupportPointCallouts(root, support_point_callouts_data);
    readEntitySectionsAfterCallouts(root, *this, path);

    ProjectSections::readLayouts(root, *this);
    ProjectSections::readPresentation(root, *this);
    // Layers come last: the contour layers overwrite the contour style read above.
    readLayerSections(root, *this);

    rebuildLayerRegistry();
    rebuildSemanticLayerRegistry();
    normalizeSubdivisionRoles();
    project_file_path = path;
    modified = false;
}

QJsonObject Project::lotToJson(const Lot& lot) const
{
    return lotRecordToJson(lot);
}

Lot Project::lotFromJson(const QJsonObject& record) const
{
    return lotRecordFromJson(record);
}

QString Project::currentSavedVersion()
{
    return currentProjectFileVersion();
}

bool Project::savedVersionIsNewer(const QString& a, const QString& b)
{
    return savedVersionTextIsNewer(a, b);
}

bool Project::loadedFileIsNewerThanApp() const
{
    return savedVersionTextIsNewer(version_origen_guardado, currentProjectFileVersion());
}

bool Project::constJsonLoadEnabled()
{
    // Tested once per process; the initialisation of a function-local static is thread-safe.
    static const bool enabled = std::getenv("CORVANTIS_DISABLE_CONST_JSON_LOAD") == nullptr;
    return enabled;
}

} // namespace Corva
