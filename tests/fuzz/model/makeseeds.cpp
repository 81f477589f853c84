// Writes the model fuzz targets' seed corpora: small projects saved by the program itself,
// and lot records carrying manual annotation adjustments. Usage:
// make_model_fuzz_seeds <project folder> [<lot record folder>]. Run again when the file
// format grows.
#include "../fuzzsupport.h"
#include "model/file/lotrecordjson.h"
#include "model/lot/annotation/lotannotationediting.h"
#include "model/project/project.h"

#include <QJsonDocument>

#include <QCoreApplication>
#include <QFile>

using namespace Corva;

namespace {

Lot squareLot(const QString& name, double x, double y, double side)
{
    Lot lot;
    lot.display_name = name;
    lot.nombre_capa = QStringLiteral("LOTES");
    const Vec3 corners[] = {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}};
    int n = 0;
    for (const Vec3& c : corners) {
        Vertex v;
        v.pos = c;
        v.id = QStringLiteral("P%1").arg(++n);
        lot.vertices.append(v);
    }
    return lot;
}

bool save(const Project& p, const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    const QByteArray bytes = p.serializeToJsonBytes(path);
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool saveRecord(const Lot& lot, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    const QByteArray bytes = QJsonDocument(lotRecordToJson(lot)).toJson();
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A lot whose labels were moved, turned, hidden and re-led by hand, in several scopes.
Lot adjustedLot()
{
    Lot lot = squareLot(QStringLiteral("Lote 7"), 500000.0, 8600000.0, 12.0);
    lot.vertices[2].bulge = -0.3;
    LotAnnotationEditState state = LotAnnotationEditing::current(lot)->state;
    AnnotationManualPlacement moved;
    moved.target = *state.target(0, 1);
    moved.mode = 1;
    moved.position = QPointF(500013.5, 8599998.0);
    moved.rotation = 35.0;
    state.setPlacement(moved);
    state.setHidden(*state.target(1, 3), {QStringLiteral("perfil-a"), QStringLiteral("vp-1")}, true);
    AnnotationManualPlacement leader;
    leader.target = *state.target(1, 0);
    leader.scope.profile = QStringLiteral("perfil-a");
    leader.directrix = AnnotationManualDirectrix{QStringLiteral("P1"), QPointF(500006.0, 8599996.0),
                                                 QPointF(500009.0, 8599996.0), true};
    state.setPlacement(leader);
    AnnotationManualPlacement callout;
    callout.target = *state.target(7, 0);
    callout.directrix = AnnotationManualDirectrix{QStringLiteral("P3"), QPointF(500020.0, 8600020.0),
                                                  QPointF(500012.0, 8600012.0), false};
    state.setPlacement(callout);
    AnnotationManualPlacement angle;
    angle.target = *state.target(8, 2);
    angle.arcRadius = 1.75;
    angle.leader = true;
    state.setPlacement(angle);
    LotAnnotationEditing::apply(lot, state);
    return lot;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = CorvaFuzz::seedFolder(argc > 2 ? 2 : argc, argv);
    if (folder.isEmpty())
        return 2;
    bool ok = true;
    if (argc > 2) {
        const QString records = QString::fromLocal8Bit(argv[2]);
        ok &= saveRecord(adjustedLot(), records, QStringLiteral("ajustado.json"));
        ok &= saveRecord(squareLot(QStringLiteral("Lote 1"), 0, 0, 10), records,
                         QStringLiteral("sin_ajustes.json"));
    }

    ok &= save(Project(), folder, QStringLiteral("vacio.cvx"));

    Project lots;
    lots.modo_operacion = ProjectOperationMode::Lotizacion;
    lots.coordinate_system_params.zone = 18;
    for (int i = 0; i < 3; ++i) {
        Lot lot = squareLot(QStringLiteral("Lote %1").arg(i + 1), 500000.0 + 20.0 * i, 8600000.0,
                            15.0);
        lot.report_data.manzana = QStringLiteral("A");
        lot.report_data.lote = QString::number(i + 1);
        lot.report_data.propietario = QStringLiteral("Quispe Mamani");
        lots.poligonos_data.append(lot);
    }
    lots.poligonos_data[1].vertices[1].bulge = 0.25;
    ok &= save(lots, folder, QStringLiteral("lotizacion.cvx"));

    Project cad;
    cad.coordinate_system_params.coordinate_mode = QStringLiteral("local");
    cad.poligonos_data.append(squareLot(QStringLiteral("Matriz"), 0, 0, 50));
    LineData line;
    line.id = QStringLiteral("CAD_BASE_1");
    line.layer = QStringLiteral("EJES");
    line.geometry_type = QStringLiteral("polyline");
    line.vertices = squareLot(QString(), 5, 5, 10).vertices;
    cad.lineas_data.append(line);
    SurveyPoint point;
    point.nombre = QStringLiteral("BM-1");
    point.descripcion = QStringLiteral("hito");
    point.pos = Vec3{12.5, 7.25, 101.3};
    cad.puntos_topograficos.append(point);
    TextData text;
    text.id = QStringLiteral("T1");
    text.content = QStringLiteral("Jr. Los Olivos");
    text.pos = Vec3{3, 4, 0};
    cad.textos_cad_data.append(text);
    ok &= save(cad, folder, QStringLiteral("cad_local.cvx"));

    Project psad;
    psad.modo_operacion = ProjectOperationMode::Subdivision;
    psad.coordinate_system_params.zone = 19;
    psad.coordinate_system_params.datum_label = QStringLiteral("PSAD 56");
    psad.datum_delta_e = -220.5;
    psad.datum_delta_n = -365.2;
    psad.poligonos_data.append(squareLot(QStringLiteral("Predio"), 250000.0, 8400000.0, 80));
    ok &= save(psad, folder, QStringLiteral("subdivision_psad.cvx"));

    return ok ? 0 : 1;
}
