#include "model/dimarrowkind.h"

namespace Corva {

const QList<DimArrowCatalogEntry>& dimArrowCatalog()
{
    static const QList<DimArrowCatalogEntry> catalog = [] {
        struct Row
        {
            const char* token;
            const char* dxf;
            const char* es;
        };
        static const Row rows[] = {
            {"closed_filled", "", "Cerrada rellena"},
            {"closed_blank", "CLOSEDBLANK", "Cerrada vacía"},
            {"closed", "CLOSED", "Cerrada"},
            {"dot", "DOT", "Punto"},
            {"architectural_tick", "ARCHTICK", "Trazo de arquitectura"},
            {"oblique", "OBLIQUE", "Oblicua"},
            {"open", "OPEN", "Abierta"},
            {"origin_indicator", "ORIGIN", "Indicador de origen"},
            {"origin_indicator_2", "ORIGIN2", "Indicador de origen 2"},
            {"right_angle", "OPEN90", "Ángulo recto"},
            {"open_30", "OPEN30", "Abierta 30"},
            {"dot_small", "DOTSMALL", "Punto pequeño"},
            {"dot_blank", "DOTBLANK", "Punto vacío"},
            {"dot_small_blank", "SMALL", "Punto pequeño vacío"},
            {"box", "BOXBLANK", "Cuadro"},
            {"box_filled", "BOXFILLED", "Cuadro relleno"},
            {"datum_triangle", "DATUMBLANK", "Triángulo de referencia"},
            {"datum_triangle_filled", "DATUMFILLED", "Triángulo de referencia relleno"},
            {"integral", "INTEGRAL", "Integral"},
            {"none", "NONE", "Ninguna"},
        };
        QList<DimArrowCatalogEntry> list;
        int kind = 0;
        for (const Row& r : rows) {
            list.append({static_cast<DimArrowKind>(kind++), QString::fromLatin1(r.token),
                         QString::fromLatin1(r.dxf), QString::fromUtf8(r.es)});
        }
        return list;
    }();
    return catalog;
}

} // namespace Corva
