#include "canvas/entities/canvasthemecolors.h"

#include <QJsonArray>

#include <array>

namespace Corva {

namespace {

struct ThemeColorRow
{
    const char* key;
    std::array<int, 3> dark;
    std::array<int, 3> light;
};

constexpr ThemeColorRow kRows[] = {
    {"poligono", {0, 0, 165}, {0, 0, 165}},
    {"circulos", {0, 180, 255}, {0, 0, 200}},
    {"vertices", {100, 220, 255}, {0, 0, 180}},
    {"distancias", {0, 0, 0}, {0, 0, 0}},
    {"angulos", {170, 0, 0}, {170, 0, 0}},
    {"rumbos", {170, 0, 0}, {170, 0, 0}},
    {"etiquetas", {0, 0, 165}, {0, 0, 165}},
    {"propietario", {0, 0, 0}, {0, 0, 0}},
    {"nombre_lote", {0, 0, 165}, {0, 0, 165}},
    {"ubicacion_texto", {0, 0, 165}, {0, 0, 165}},
    {"area", {180, 255, 180}, {0, 50, 0}},
    {"perimetro", {180, 255, 180}, {0, 50, 0}},
    {"contexto", {0, 0, 0}, {0, 0, 0}},
    {"grilla", {75, 75, 75}, {180, 210, 180}},
    {"manzana_label", {170, 0, 127}, {170, 0, 127}},
    {"centroide", {0, 0, 165}, {0, 0, 165}},
    {"centroide_etiqueta", {0, 0, 165}, {0, 0, 165}},
    {"punto_topografico", {255, 255, 255}, {0, 0, 0}},
    {"polilinea", {231, 76, 60}, {231, 76, 60}},
    {"polilinea_offset_interior", {78, 205, 196}, {78, 205, 196}},
    {"polilinea_offset_exterior", {255, 107, 107}, {255, 107, 107}},
    {"polilinea_vertices", {231, 76, 60}, {231, 76, 60}},
    {"polilinea_nombre", {231, 76, 60}, {231, 76, 60}},
    {"polilinea_distancias", {52, 73, 94}, {52, 73, 94}},
};

} // namespace

QJsonObject canvasDxfColorConfigForTheme(bool darkTheme)
{
    QJsonObject aci;
    QJsonObject rgb;
    for (const ThemeColorRow& row : kRows) {
        const auto& c = darkTheme ? row.dark : row.light;
        aci.insert(QLatin1String(row.key), -1);
        rgb.insert(QLatin1String(row.key), QJsonArray{c[0], c[1], c[2]});
    }
    return QJsonObject{{QStringLiteral("colors"), aci}, {QStringLiteral("rgb_colors"), rgb}};
}

} // namespace Corva
