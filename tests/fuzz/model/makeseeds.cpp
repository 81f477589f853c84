// Writes the project file fuzz target's seed corpus: small projects saved by the program
// itself. Usage: make_model_fuzz_seeds <folder>. Run again when the file format grows.
#include "../fuzzsupport.h"
#include "model/project/project.h"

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = CorvaFuzz::seedFolder(argc, argv);
    if (folder.isEmpty())
        return 2;
    bool ok = true;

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
