// Writes the urban-layout session fuzz target's seed corpus: sessions as the project file
// stores them. Usage: make_lots_fuzz_seeds <folder>. Run again when the session grows.
#include "../fuzzsupport.h"
#include "model/project/lotizacionsession.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

using namespace Corva;

namespace {

const QList<Vec3> kMatrix{{500000, 8600000, 120}, {500200, 8600000, 121},
                          {500200, 8600150, 122}, {500000, 8600150, 121}};

QList<Vec3> square(double x, double y, double side)
{
    return {Vec3{x, y, 0}, Vec3{x + side, y, 0}, Vec3{x + side, y + side, 0},
            Vec3{x, y + side, 0}};
}

bool save(const LotizacionSession& s, const QString& folder, const QString& name)
{
    QFile f(folder + QLatin1Char('/') + name);
    const QByteArray bytes = QJsonDocument(s.toJson()).toJson(QJsonDocument::Compact);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = CorvaFuzz::seedFolder(argc, argv);
    if (folder.isEmpty())
        return 2;
    bool ok = true;

    LotizacionSession matrix;
    matrix.id = QStringLiteral("s1");
    matrix.active = true;
    matrix.baseSourceType = QStringLiteral("lot");
    matrix.baseDisplayName = QStringLiteral("Matriz");
    matrix.baseRing = kMatrix;
    matrix.streetFrontBaseEdgeIndices = {0, 2};
    matrix.createdAt = QDateTime(QDate(2026, 12, 18), QTime(1, 0), Qt::UTC);
    ok &= save(matrix, folder, QStringLiteral("matriz.json"));

    LotizacionSession full = matrix;
    LotizacionRoadAxis axis;
    axis.id = QStringLiteral("eje_1");
    axis.name = QStringLiteral("Calle 1");
    axis.points = {Vec3{500000, 8600075, 0}, Vec3{500100, 8600080, 0}, Vec3{500200, 8600075, 0}};
    axis.bulges = {0.1, -0.05, 0};
    axis.vertexWidths = {11.4, 9.6, 11.4};
    axis.bankFits.append({QLineF(5, 4, 25, 4), QLineF(5, 5, 25, 5)});
    LotizacionRoadAxis spline = axis;
    spline.id = QStringLiteral("eje_2");
    spline.smooth = true;
    spline.autoKey = QStringLiteral("L1g2.0");
    full.roadAxes = {axis, spline};
    LotizacionRoadPreview road;
    road.id = QStringLiteral("ochavo");
    road.polygon = square(500100, 8600070, 10);
    road.ownerIndex = 0;
    full.roadPolygons = {road};
    LotizacionBlock block;
    block.id = QStringLiteral("m1");
    block.name = QStringLiteral("AB");
    block.ring = square(500010, 8600010, 60);
    block.area = 3600;
    block.hasRule = true;
    block.rule.proportions = {1, 2, 1};
    block.rule.filas = 2;
    block.cabeceras = 1;
    block.lotGuide = {Vec3{500010, 8600010, 0}, Vec3{500070, 8600010, 0}};
    block.streetFrontEdgeIndices = {0, 1};
    full.blocks = {block};
    full.seedBlocks = {block};
    LotizacionLotPreview lot;
    lot.id = QStringLiteral("m1_lot_1");
    lot.blockName = QStringLiteral("AB");
    lot.uso = QStringLiteral("Aporte: Educación");
    lot.ring = square(500010, 8600010, 8);
    lot.bulges = {0, 0.2, 0, 0};
    lot.area = 64;
    lot.perimeter = 32;
    lot.labelAngleDeg = 45;
    full.lots = {lot};
    full.remainders = {lot};
    full.sidewalkRings = {square(500000, 8600000, 5)};
    full.sidewalkCurbs = {{Vec3{500000, 8600000, 0}, Vec3{500010, 8600000, 0}}};
    full.sidewalkCurbBulges = {{0.1, 0}};
    full.crosswalkStripes = {square(500050, 8600050, 1)};
    full.ochavoArcs = {LotizacionArc{Vec3{500010, 8600010, 0}, 3, 0.5, -1.2}};
    full.lotMerges = {{Vec3{500012, 8600012, 0}, Vec3{500020, 8600012, 0}}};
    full.numberingStarts = {Vec3{500012, 8600012, 0}};
    full.blockOrderTrace = {Vec3{500000, 8600000, 0}, Vec3{500200, 8600150, 0}};
    full.blockCuts = {{Vec3{500040, 8600010, 0}, Vec3{500040, 8600070, 0}}};
    full.blockCutFlags = {6};
    LotizacionBlockZone zone;
    zone.anchor = Vec3{500020, 8600020, 0};
    zone.hasFrontPoint = true;
    zone.frontPoint = Vec3{500020, 8600005, 0};
    full.blockZones = {zone};
    LotizacionRigidBlock rigid;
    rigid.name = QStringLiteral("AA");
    rigid.baseRing = block.ring;
    rigid.baseLots = {lot};
    rigid.pivot = Vec3{500040, 8600040, 0};
    rigid.angleDeg = 15;
    full.rigidBlocks = {rigid};
    full.blockMerges = {{Vec3{500040, 8600040, 0}, Vec3{500140, 8600040, 0}}};
    LotizacionAutoLayout& a = full.autoLayout;
    a.autoStreets = true;
    a.blockStyle = LotizacionBlockStyle::Adaptado;
    a.endStyle = LotizacionEndStyle::Ambos;
    a.axisShifts.insert(QStringLiteral("L1g2"), 1.5);
    a.axisWidths.insert(QStringLiteral("T1g0"), 9.6);
    a.detachedKeys = {QStringLiteral("L4g0")};
    a.rotatedCells = {Vec3{500050, 8600050, 0}};
    a.usosManzana = {LotizacionUsoManzana{Vec3{500060, 8600060, 0}, QStringLiteral("Comercio"), true}};
    a.aportesActivos = true;
    LotizacionAporte aporte;
    aporte.id = QStringLiteral("rec");
    aporte.tipo = LotizacionAporteTipo::Recreacion;
    aporte.porcentaje = 8;
    aporte.color = QColor(10, 200, 30);
    aporte.anclas = {Vec3{500100, 8600100, 0}};
    a.aportes = {aporte};
    a.nombresVias.modo = LotizacionNombresViasModo::Usuario;
    a.nombresVias.lista = {QStringLiteral("Jr. Lima"), QStringLiteral("Av. Sol")};
    a.nombresVias.fijos.insert(QStringLiteral("auto:L1"), QStringLiteral("Jr. Cusco"));
    ok &= save(full, folder, QStringLiteral("completa.json"));

    LotizacionSession settingsOnly;
    settingsOnly.baseRing = kMatrix;
    settingsOnly.autoLayout.roadWidth = 9.6;
    settingsOnly.autoLayout.normativa.cruceDistanciaMin = 50;
    ok &= save(settingsOnly, folder, QStringLiteral("solo_ajustes.json"));
    return ok ? 0 : 1;
}
