#include "model/measure/measurepublishing.h"

#include "geo/activemeasure.h"
#include "geo/reportedmeasure.h"
#include "model/format/formatconfig.h"
#include "model/lot/linderopathids.h"
#include "model/measure/lotmeasure.h"
#include "model/project/project.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MeasurePublishing", text);
}

MeasureMode projectMode(const Project& project)
{
    return project.measurement_mode == int(MeasureMode::Geodesic) ? MeasureMode::Geodesic
                                                                  : MeasureMode::Planar;
}

} // namespace

MeasureContext projectMeasureContext(const Project& project)
{
    const MeasureMode mode = projectMode(project);
    if (mode == MeasureMode::Planar)
        return MeasureContext();
    return MeasureContext::forCoordSystem(project.coordinate_system_params, mode);
}

double reportedLotArea(const Project& project, const Lot& lot)
{
    const MeasureContext ctx = projectMeasureContext(project);
    if (ctx.measuresGeodesically())
        return ReportedMeasure::area(ctx, lot.vertices);
    lot.ensureMetrics();
    return lot.area;
}

double reportedLotPerimeter(const Project& project, const Lot& lot)
{
    const MeasureContext ctx = projectMeasureContext(project);
    if (ctx.measuresGeodesically())
        return ReportedMeasure::perimeter(ctx, lot.vertices);
    lot.ensureMetrics();
    return lot.perimetro;
}

double reportedLotRoundedPerimeter(const Project& project, const Lot& lot, int decimals)
{
    const MeasureContext ctx = projectMeasureContext(project);
    if (ctx.measuresGeodesically())
        return ReportedMeasure::roundedPerimeter(ctx, lot.vertices, decimals);
    return PlanarMeasure::roundedPerimeter(lot.vertices, decimals);
}

SegmentLengthFn reportedSegmentLengthFn(const Project& project)
{
    return ReportedMeasure::segmentLengthFunction(projectMeasureContext(project));
}

MeasureIndicator publishMeasureContext(const Project& project)
{
    const MeasureContext ctx = projectMeasureContext(project);
    ActiveMeasure::publish(ctx);
    MeasureIndicator ind;
    ind.text = tr("Medidas: geodésico");
    ind.visible = ctx.measuresGeodesically();
    if (ind.visible)
        ind.toolTip =
            tr("Áreas y distancias de los lotes sobre el elipsoide %1.").arg(ctx.ellipsoid_name);
    return ind;
}

void refreshLinderoLengths(const Lot& lot, QMap<QString, LinderoInfo>& linderos, int decimals,
                           const SegmentLengthFn& fn)
{
    for (auto it = linderos.begin(); it != linderos.end(); ++it) {
        LinderoInfo& info = it.value();
        const QStringList ids = linderoPathIds(lot, info);
        if (ids.size() < 2)
            continue;
        info.distancia = linderoPathLength(lot, ids, decimals, fn);
        for (SubtramoInfo& sub : info.subtramos) {
            const qsizetype s = ids.indexOf(sub.start_id);
            const qsizetype e = ids.indexOf(sub.end_id, s >= 0 ? s + 1 : 0);
            if (s < 0 || e <= s)
                continue;
            const QStringList path = ids.mid(s, e - s + 1);
            if (path.size() >= 2)
                sub.distancia = linderoPathLength(lot, path, decimals, fn);
        }
    }
}

void refreshStoredReportedFigures(Project& project, int distanceDecimals)
{
    const SegmentLengthFn fn = ActiveMeasure::segmentLengthFn();
    for (Lot& lot : project.poligonos_data) {
        if (lot.report_data.area > 0.0)
            lot.report_data.area = ActiveMeasure::lotArea(lot);
        if (lot.report_data.perimetro > 0.0) {
            lot.metrics_dirty = true;
            lot.report_data.perimetro =
                ActiveMeasure::roundedPerimeter(lot.vertices, distanceDecimals);
        }
        refreshLinderoLengths(lot, lot.linderos, distanceDecimals, fn);
        refreshLinderoLengths(lot, lot.report_data.linderos, distanceDecimals, fn);
    }
}

void refreshArcLinderoLengthsAfterLoad(Project& project, int distanceDecimals)
{
    const SegmentLengthFn fn = ActiveMeasure::segmentLengthFn();
    for (Lot& lot : project.poligonos_data) {
        const bool hasArc = std::any_of(lot.vertices.cbegin(), lot.vertices.cend(),
                                        [](const Vertex& v) { return std::abs(v.bulge) >= 1e-10; });
        if (!hasArc)
            continue;
        refreshLinderoLengths(lot, lot.linderos, distanceDecimals, fn);
        refreshLinderoLengths(lot, lot.report_data.linderos, distanceDecimals, fn);
    }
}

QString applyProjectMeasureMode(Project& project, MeasureMode mode, int distanceDecimals)
{
    if (projectMode(project) == mode)
        return QString();
    project.measurement_mode = int(mode);
    publishMeasureContext(project);
    refreshStoredReportedFigures(project, distanceDecimals);
    project.markDirty(ModelChange::All);
    const MeasureContext ctx = projectMeasureContext(project);
    if (ctx.measuresGeodesically())
        return tr("Medidas geodésicas activadas (elipsoide %1).").arg(ctx.ellipsoid_name);
    if (mode == MeasureMode::Geodesic)
        return tr("Medidas geodésicas no disponibles en este sistema: se mide en plano.");
    return tr("Medidas planas activadas.");
}

CdtPanelData buildCdtPanelData(const Project& project, const FormatConfig& format)
{
    CdtPanelData data;
    const int index = project.active_lot_index;
    if (index < 0 || index >= project.poligonos_data.size())
        return data;
    const Lot& lot = project.poligonos_data.at(index);
    data.rows = lot.generateCDTData(format.decimales_coordenada, format.decimales_distancia,
                                    format.decimales_angulo, format.rumbo_en_cd,
                                    format.idioma_rumbo, false, reportedSegmentLengthFn(project));
    data.perimeter = reportedLotRoundedPerimeter(project, lot, format.decimales_distancia);
    data.area = reportedLotArea(project, lot);
    data.lotUuid = lot.uuid;
    return data;
}

} // namespace Corva
