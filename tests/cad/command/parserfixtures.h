#pragma once

// Expected JSON forms of parsed statements, kept out of the test class's file because moc does
// not read raw string literals.

#include "cad/command/commandparser.h"

#include <QJsonDocument>
#include <QTest>

inline QJsonObject fixtureJson(const char* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture %s: %s", text, qPrintable(error.errorString()));
    return document.object();
}

inline QString compactJson(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

inline void addOperationRows()
{
        const auto row = [](const char* name, const QString& script, const char* expected,
                            bool autoName = false, bool useActiveLayer = false) {
            QTest::newRow(name) << script << compactJson(fixtureJson(expected)) << autoName << useActiveLayer;
        };
        row("line", "linea 0,0 @120,0",
            R"({"text":"linea 0,0 @120,0","verb":"linea","kind":"draw",
                "live":{"command":"cad_add_geometry","geometry_type":"line","visible":true,"points":[[0,0],[120,0]]},
                "tool":"live_add_cad_geometry","arguments":{"geometry_type":"line","points":[[0,0],[120,0]]}})",
            true);
        row("closedLine", "l 0,0 @120,0 @0,45 @-120,0 C layer=VIAS color=c0392b",
            R"({"text":"l 0,0 @120,0 @0,45 @-120,0 C layer=VIAS color=c0392b","verb":"linea","kind":"draw",
                "live":{"command":"cad_add_geometry","geometry_type":"polygon","visible":true,"layer":"VIAS",
                        "color_hex":"#C0392B","points":[[0,0],[120,0],[120,45],[0,45]]},
                "tool":"live_add_cad_geometry","arguments":{"geometry_type":"polygon","layer":"VIAS",
                        "color_hex":"#C0392B","points":[[0,0],[120,0],[120,45],[0,45]]}})",
            true);
        row("rectangleRelative", "rectangulo 0,0 @20,10",
            R"({"text":"rectangulo 0,0 @20,10","verb":"rectangulo","kind":"draw",
                "live":{"command":"cad_add_geometry","geometry_type":"polygon","visible":true,
                        "points":[[0,0],[20,0],[20,10],[0,10]]},
                "tool":"live_add_cad_geometry","arguments":{"geometry_type":"polygon",
                        "points":[[0,0],[20,0],[20,10],[0,10]]}})",
            true);
        row("circleOption", "circulo 350,190 r=12",
            R"({"text":"circulo 350,190 r=12","verb":"circulo","kind":"draw",
                "live":{"command":"cad_add_geometry","geometry_type":"circle","visible":true,"center":[350,190],"radius":12},
                "tool":"live_add_cad_geometry","arguments":{"geometry_type":"circle","center":[350,190],"radius":12}})",
            true);
        row("circlePositional", "circulo 350,190 12",
            R"({"text":"circulo 350,190 12","verb":"circulo","kind":"draw",
                "live":{"command":"cad_add_geometry","geometry_type":"circle","visible":true,"center":[350,190],"radius":12},
                "tool":"live_add_cad_geometry","arguments":{"geometry_type":"circle","center":[350,190],"radius":12}})",
            true);
        row("arcLongKeys", "arco 0,0 radius=10 inicio=0 fin=90",
            R"({"text":"arco 0,0 radius=10 inicio=0 fin=90","verb":"arco","kind":"draw",
                "live":{"command":"cad_add_geometry","geometry_type":"arc","visible":true,"center":[0,0],"radius":10,
                        "start_angle":0,"end_angle":90},
                "tool":"live_add_cad_geometry","arguments":{"geometry_type":"arc","center":[0,0],"radius":10,
                        "start_angle":0,"end_angle":90}})",
            true);
        row("text", "texto \" MZ A \" 210,135 h=2.5",
            R"({"text":"texto \" MZ A \" 210,135 h=2.5","verb":"texto","kind":"draw",
                "live":{"command":"cad_add_text","content":" MZ A ","position":[210,135],"height":2.5},
                "tool":"live_add_text","arguments":{"content":" MZ A ","position":[210,135],"height":2.5}})",
            false, true);
        row("textLayer", "tx \"MZ A\" 210,135 capa=VIAS altura=2 angulo=-15 color=#00ff00",
            R"({"text":"tx \"MZ A\" 210,135 capa=VIAS altura=2 angulo=-15 color=#00ff00","verb":"texto","kind":"draw",
                "live":{"command":"cad_add_text","content":"MZ A","position":[210,135],"height":2,"rotation":-15,
                        "layer":"VIAS","color_hex":"#00FF00"},
                "tool":"live_add_text","arguments":{"content":"MZ A","position":[210,135],"height":2,"rotation":-15,
                        "layer":"VIAS","color_hex":"#00FF00"}})");
        row("layerActive", "capa activa VIAS",
            R"({"text":"capa activa VIAS","verb":"capa","kind":"layer",
                "live":{"command":"cad_set_active_layer","layer":"VIAS"},
                "tool":"live_set_active_model_layer","arguments":{"layer":"VIAS"}})");
        row("layerNew", "capa nueva CERCOS color=#C0392B activa",
            R"({"text":"capa nueva CERCOS color=#C0392B activa","verb":"capa","kind":"layer",
                "live":{"command":"cad_add_layer","name":"CERCOS","color_hex":"#C0392B","active":true},
                "tool":"live_add_model_layer","arguments":{"name":"CERCOS","color_hex":"#C0392B","active":true}})");
        row("layerNewPlain", "layer New X",
            R"({"text":"layer New X","verb":"capa","kind":"layer","live":{"command":"cad_add_layer","name":"X"},
                "tool":"live_add_model_layer","arguments":{"name":"X"}})");
        row("selectAll", "sel todo",
            R"({"text":"sel todo","verb":"seleccionar","kind":"select","live":{"command":"select_all_entities"},
                "tool":"live_select_all","arguments":{}})");
        row("selectAllEnglish", "seleccionar ALL",
            R"({"text":"seleccionar ALL","verb":"seleccionar","kind":"select","live":{"command":"select_all_entities"},
                "tool":"live_select_all","arguments":{}})");
        row("selectNone", "seleccionar Nada",
            R"({"text":"seleccionar Nada","verb":"seleccionar","kind":"select","live":{"command":"clear_selection"},
                "tool":"live_clear_selection","arguments":{}})");
        row("selectLot", "seleccionar lote:LT-02",
            R"({"text":"seleccionar lote:LT-02","verb":"seleccionar","kind":"select",
                "live":{"command":"select_lot","lot":"LT-02"},
                "tool":"live_select_lot","arguments":{"lot":"LT-02","zoom":false}})");
        row("zoomAlone", "zoom",
            R"({"text":"zoom","verb":"zoom","kind":"view","live":{"command":"zoom_to_fit"},
                "tool":"live_zoom_to_fit","arguments":{}})");
        row("zoomE", "z e",
            R"({"text":"z e","verb":"zoom","kind":"view","live":{"command":"zoom_to_fit"},
                "tool":"live_zoom_to_fit","arguments":{}})");
        row("zoomExtents", "zoom Extensiones",
            R"({"text":"zoom Extensiones","verb":"zoom","kind":"view","live":{"command":"zoom_to_fit"},
                "tool":"live_zoom_to_fit","arguments":{}})");
        row("zoomLot", "zoom LT-02",
            R"({"text":"zoom LT-02","verb":"zoom","kind":"view","live":{"command":"zoom_to_lot","lot":"LT-02"},
                "tool":"live_select_lot","arguments":{"lot":"LT-02","zoom":true}})");
        row("undo", "deshacer",
            R"({"text":"deshacer","verb":"deshacer","kind":"history","live":{"command":"undo"},
                "tool":"live_undo","arguments":{}})");
        row("redo", "redo",
            R"({"text":"redo","verb":"rehacer","kind":"history","live":{"command":"redo"},
                "tool":"live_redo","arguments":{}})");
        row("open", "abrir \"D:\\Proyectos\\Predio Norte.cvx\"",
            R"({"text":"abrir \"D:\\Proyectos\\Predio Norte.cvx\"","verb":"abrir","kind":"file",
                "live":{"command":"open_project","path":"D:\\Proyectos\\Predio Norte.cvx"},
                "tool":"live_open_project","arguments":{"path":"D:\\Proyectos\\Predio Norte.cvx"}})");
        row("save", "guardar",
            R"({"text":"guardar","verb":"guardar","kind":"file","live":{"command":"save_project"},
                "tool":"live_save_project","arguments":{}})");
        row("saveAs", "saveas \"b.cvx\"",
            R"({"text":"saveas \"b.cvx\"","verb":"guardarcomo","kind":"file","live":{"command":"save_project","path":"b.cvx"},
                "tool":"live_save_project","arguments":{"path":"b.cvx"}})");
        row("importBase", "importar \"D:\\Campo\\levantamiento.dxf\" como base",
            R"({"text":"importar \"D:\\Campo\\levantamiento.dxf\" como base","verb":"importar","kind":"file",
                "live":{"command":"import_project_file","path":"D:\\Campo\\levantamiento.dxf","destination":"base_geometry",
                        "reproject_to_project":true,"use_current_coordinate_system":false,"import_texts":false,
                        "read_lot_numbers":false,"raster_kind":"auto"},
                "tool":"live_import_file","arguments":{"path":"D:\\Campo\\levantamiento.dxf","destination":"base_geometry",
                        "reproject_to_project":true,"use_current_coordinate_system":false,"import_texts":false,
                        "read_lot_numbers":false,"raster_kind":"auto"}})");
        row("importLots", "importar \"a.shp\" lote numeros zona=18S",
            R"({"text":"importar \"a.shp\" lote numeros zona=18S","verb":"importar","kind":"file",
                "live":{"command":"import_project_file","path":"a.shp","destination":"lots","reproject_to_project":true,
                        "use_current_coordinate_system":false,"import_texts":false,"read_lot_numbers":true,
                        "raster_kind":"auto","zone":18,"hemisphere":"S"},
                "tool":"live_import_file","arguments":{"path":"a.shp","destination":"lots","reproject_to_project":true,
                        "use_current_coordinate_system":false,"import_texts":false,"read_lot_numbers":true,
                        "raster_kind":"auto","zone":18,"hemisphere":"S"}})");
        row("importEverything", "imp \"o.tif\" orto dem textos sinreproyectar sistemaactual todo hemisphere=sur zone=17",
            R"({"text":"imp \"o.tif\" orto dem textos sinreproyectar sistemaactual todo hemisphere=sur zone=17","verb":"importar","kind":"file",
                "live":{"command":"import_project_file","path":"o.tif","destination":"auto","reproject_to_project":false,
                        "use_current_coordinate_system":true,"import_texts":true,"read_lot_numbers":false,
                        "raster_kind":"dem","zone":17,"hemisphere":"S"},
                "tool":"live_import_file","arguments":{"path":"o.tif","destination":"auto","reproject_to_project":false,
                        "use_current_coordinate_system":true,"import_texts":true,"read_lot_numbers":false,
                        "raster_kind":"dem","zone":17,"hemisphere":"S"}})");
        row("exportDxf", "exportar DXF \"m.dxf\" sobrescribir",
            R"({"text":"exportar DXF \"m.dxf\" sobrescribir","verb":"exportar","kind":"file",
                "live":{"command":"export_model_dxf","output_path":"m.dxf","overwrite":true},
                "tool":"live_export_model_dxf","arguments":{"output_path":"m.dxf","overwrite":true}})");
        row("exportKmz", "exportar kmz \"D:\\Entregas\\lotes.kmz\" seleccion",
            R"({"text":"exportar kmz \"D:\\Entregas\\lotes.kmz\" seleccion","verb":"exportar","kind":"file",
                "live":{"command":"export_kmz","output_path":"D:\\Entregas\\lotes.kmz","scope":"selected","overwrite":false},
                "tool":"live_export_kmz","arguments":{"output_path":"D:\\Entregas\\lotes.kmz","scope":"selected","overwrite":false}})");
        row("help", "ayuda linea",
            R"({"text":"ayuda linea","verb":"ayuda","kind":"meta","meta":"ayuda","meta_argument":"linea"})");
        row("history", "hist",
            R"({"text":"hist","verb":"historial","kind":"meta","meta":"historial","meta_argument":""})");
}
