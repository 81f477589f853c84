#include "cad/command/commandcatalog.h"

#include <QJsonObject>

namespace Corva::CommandScript {

namespace {

QList<CommandSpec> buildCatalog()
{
    const auto spec = [](const char* verb, QStringList aliases, const char* syntax,
                         const char* description, const char* kind, const char* tool,
                         QStringList examples) {
        return CommandSpec{QString::fromUtf8(verb),        std::move(aliases),
                           QString::fromUtf8(syntax),      QString::fromUtf8(description),
                           QString::fromUtf8(kind),        QString::fromUtf8(tool),
                           std::move(examples)};
    };
    QList<CommandSpec> list;
    list.reserve(20);
    list << spec("linea", {"line", "l"},
                 "linea <p1> <p2> [p3…] [c] [capa=NOMBRE] [color=#RRGGBB]",
                 "Línea o polilínea por puntos; «c» la cierra.", "draw", "live_add_cad_geometry",
                 {"linea 0,0 @120,0", "linea 0,0 @120,0 @0,45 @-120,0 c"})
         << spec("polilinea", {"pline", "pl"},
                 "polilinea <p1> <p2> [p3…] [c] [capa=NOMBRE] [color=#RRGGBB]",
                 "Polilínea abierta; «c» la cierra como polígono.", "draw",
                 "live_add_cad_geometry", {"polilinea 10,10 @50<30 @20,0"})
         << spec("poligono", {"polygon", "pol"},
                 "poligono <p1> <p2> <p3> [p4…] [capa=NOMBRE] [color=#RRGGBB]",
                 "Polígono cerrado por vértices.", "draw", "live_add_cad_geometry",
                 {"poligono 0,0 40,0 40,30 0,30"})
         << spec("rectangulo", {"rect", "rectangle", "rec"},
                 "rectangulo <esquina> <esquina opuesta|@ancho,alto> [capa=NOMBRE]",
                 "Rectángulo por dos esquinas opuestas.", "draw", "live_add_cad_geometry",
                 {"rectangulo 0,0 @20,10"})
         << spec("circulo", {"circle", "ci"},
                 "circulo <centro> <radio|r=RADIO> [capa=NOMBRE] [color=#RRGGBB]",
                 "Círculo por centro y radio.", "draw", "live_add_cad_geometry",
                 {"circulo 350,190 r=12"})
         << spec("arco", {"arc", "a"}, "arco <centro> r=RADIO a1=GRADOS a2=GRADOS [capa=NOMBRE]",
                 "Arco por centro, radio y ángulos (antihorario desde el Este).", "draw",
                 "live_add_cad_geometry", {"arco 0,0 r=10 a1=0 a2=90"})
         << spec("texto", {"text", "tx"},
                 "texto \"contenido\" <punto> [h=ALTURA] [rot=GRADOS] [capa=NOMBRE] "
                 "[color=#RRGGBB]",
                 "Texto CAD en el modelo.", "draw", "live_add_text",
                 {"texto \"MZ A\" 210,135 h=2.5"})
         << spec("capa", {"layer", "la"},
                 "capa activa <NOMBRE> | capa nueva <NOMBRE> [color=#RRGGBB] [activa]",
                 "Activa una capa del modelo o crea una nueva.", "layer",
                 "live_set_active_model_layer",
                 {"capa activa VIAS", "capa nueva CERCOS color=#C0392B activa"})
         << spec("seleccionar", {"sel", "select"},
                 "seleccionar <LOTE> | seleccionar todo | seleccionar nada",
                 "Selecciona un lote por nombre, todo lo visible o nada.", "select",
                 "live_select_lot", {"seleccionar LT-02", "sel todo"})
         << spec("zoom", {"z", "encuadrar"}, "zoom [todo|<LOTE>]",
                 "Encuadra todo el dibujo o un lote.", "view", "live_zoom_to_fit",
                 {"zoom todo", "zoom LT-02"})
         << spec("deshacer", {"undo", "u"}, "deshacer", "Deshace el último cambio.", "history",
                 "live_undo", {"deshacer"})
         << spec("rehacer", {"redo"}, "rehacer", "Rehace el último cambio deshecho.", "history",
                 "live_redo", {"rehacer"})
         << spec("abrir", {"open"}, "abrir \"<ruta.cvx>\"",
                 "Abre un proyecto (en su pestaña si ya está abierto).", "file",
                 "live_open_project", {"abrir \"D:\\Proyectos\\Predio Norte.cvx\""})
         << spec("guardar", {"save"}, "guardar [\"<ruta.cvx>\"]",
                 "Guarda el proyecto; con ruta, lo guarda en esa ubicación.", "file",
                 "live_save_project", {"guardar", "guardar \"D:\\Entregas\\Predio.cvx\""})
         << spec("guardarcomo", {"saveas", "guardar_como"}, "guardarcomo \"<ruta.cvx>\"",
                 "Guarda el proyecto en otra ruta.", "file", "live_save_project",
                 {"guardarcomo \"D:\\Entregas\\Predio v2.cvx\""})
         << spec("importar", {"import", "imp"},
                 "importar \"<ruta>\" [como] [lote|base|completo] [textos] [numeros] [zona=18] "
                 "[hemisferio=S] [orto|dem] [sinreproyectar] [sistemaactual]",
                 "Importa DXF, DWG, SHP, GPKG, KML/KMZ o ráster: como lotes, como geometría "
                 "base o completo (automático).",
                 "file", "live_import_file",
                 {"importar \"D:\\Campo\\levantamiento.dxf\" como base",
                  "importar \"D:\\Catastro\\predios.shp\" como lote numeros",
                  "importar \"D:\\Orto\\zona.tif\" orto"})
         << spec("exportar", {"export", "exp"},
                 "exportar dxf \"<ruta.dxf>\" [sobrescribir] | exportar kmz \"<ruta.kmz>\" "
                 "[todo|activo|seleccion] [sobrescribir]",
                 "Exporta el modelo a DXF o los lotes a KMZ.", "file", "live_export_model_dxf",
                 {"exportar dxf \"D:\\Entregas\\modelo.dxf\"",
                  "exportar kmz \"D:\\Entregas\\lotes.kmz\" seleccion"})
         << spec("ayuda", {"help"}, "ayuda [comando]",
                 "Muestra la sintaxis y ejemplos de un comando.", "meta", "", {"ayuda importar"})
         << spec("historial", {"history", "hist"}, "historial",
                 "Muestra las últimas órdenes del proyecto.", "meta", "", {"historial"})
         << spec("carpeta", {"folder"}, "carpeta",
                 "Abre la carpeta del proyecto en el explorador.", "meta", "", {"carpeta"});
    return list;
}

} // namespace

const QList<CommandSpec>& catalog()
{
    // A function-local static is initialised once even when two threads ask first.
    static const QList<CommandSpec> list = buildCatalog();
    return list;
}

QString folded(QString text)
{
    static const QString from = QStringLiteral("áéíóúüñ");
    static const QString to = QStringLiteral("aeiouun");
    text = text.trimmed().toLower();
    for (qsizetype i = 0; i < from.size(); ++i)
        text.replace(from.at(i), to.at(i));
    return text;
}

const CommandSpec* find(const QString& text)
{
    // Each entry's names folded once, in catalogue order: the first entry whose verb or alias
    // equals the folded text wins, as a walk over the catalogue would find it.
    static const QList<QPair<QStringList, const CommandSpec*>> names = [] {
        QList<QPair<QStringList, const CommandSpec*>> list;
        for (const CommandSpec& spec : catalog()) {
            QStringList keys{spec.verb};
            for (const QString& alias : spec.aliases)
                keys.append(folded(alias));
            list.append({keys, &spec});
        }
        return list;
    }();
    const QString key = folded(text);
    if (key.isEmpty())
        return nullptr;
    for (const auto& [keys, spec] : names) {
        if (keys.contains(key))
            return spec;
    }
    return nullptr;
}

QJsonArray catalogJson()
{
    QJsonArray array;
    for (const CommandSpec& spec : catalog()) {
        QJsonObject object;
        object.insert(QStringLiteral("verb"), spec.verb);
        object.insert(QStringLiteral("aliases"), QJsonArray::fromStringList(spec.aliases));
        object.insert(QStringLiteral("syntax"), spec.syntax);
        object.insert(QStringLiteral("description"), spec.description);
        object.insert(QStringLiteral("kind"), spec.kind);
        object.insert(QStringLiteral("tool"), spec.tool);
        object.insert(QStringLiteral("examples"), QJsonArray::fromStringList(spec.examples));
        array.append(object);
    }
    return array;
}

} // namespace Corva::CommandScript
