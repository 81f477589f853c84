#include "model/entities/dimension/dimarrowkind.h"

namespace Corva {

const QList<DimArrowCatalogEntry>& dimArrowCatalog()
{
    static const QList<DimArrowCatalogEntry> catalog = [] {
        struct Row
        {
            const char* token;
            const char* dxf;
            const char* es;
            const char* en;
        };
        static const Row rows[] = {
            {"closed_filled", "", "Cerrada rellena", "Closed filled"},
            {"closed_blank", "CLOSEDBLANK", "Cerrada vacía", "Closed blank"},
            {"closed", "CLOSED", "Cerrada", "Closed"},
            {"dot", "DOT", "Punto", "Dot"},
            {"architectural_tick", "ARCHTICK", "Trazo de arquitectura", "Architectural tick"},
            {"oblique", "OBLIQUE", "Oblicua", "Oblique"},
            {"open", "OPEN", "Abierta", "Open"},
            {"origin_indicator", "ORIGIN", "Indicador de origen", "Origin indicator"},
            {"origin_indicator_2", "ORIGIN2", "Indicador de origen 2", "Origin indicator2"},
            {"right_angle", "OPEN90", "Ángulo recto", "Right angle"},
            {"open_30", "OPEN30", "Abierta 30", "Open 30"},
            {"dot_small", "DOTSMALL", "Punto pequeño", "Dot small"},
            {"dot_blank", "DOTBLANK", "Punto vacío", "Dot blank"},
            {"dot_small_blank", "SMALL", "Punto pequeño vacío", "Dot small blank"},
            {"box", "BOXBLANK", "Cuadro", "Box"},
            {"box_filled", "BOXFILLED", "Cuadro relleno", "Box filled"},
            {"datum_triangle", "DATUMBLANK", "Triángulo de referencia", "Datum triangle"},
            {"datum_triangle_filled", "DATUMFILLED", "Triángulo de referencia relleno",
             "Datum triangle filled"},
            {"integral", "INTEGRAL", "Integral", "Integral"},
            {"none", "NONE", "Ninguna", "None"},
        };
        QList<DimArrowCatalogEntry> list;
        int kind = 0;
        for (const Row& r : rows) {
            list.append({static_cast<DimArrowKind>(kind++), QString::fromLatin1(r.token),
                         QString::fromLatin1(r.dxf), QString::fromUtf8(r.es),
                         QString::fromLatin1(r.en)});
        }
        return list;
    }();
    return catalog;
}

} // namespace Corva
