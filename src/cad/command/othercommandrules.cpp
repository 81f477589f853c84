// Argument rules of the commands that do not draw: capa, seleccionar, zoom, deshacer, rehacer,
// abrir, guardar, guardarcomo, importar and exportar. Keywords are compared folded; names, lot
// references and paths are taken as typed after trimming and never checked for existence.

#include "cad/command/commandcatalog.h"
#include "cad/command/commandlexer.h"
#include "cad/command/commandrules.h"

#include <QRegularExpression>

namespace Corva::CommandScript::detail {

namespace {

QString positional(const Statement& statement, int index)
{
    return index < statement.positional.size() ? statement.positional.at(index).trimmed()
                                               : QString();
}

QJsonObject request(const char* command)
{
    return QJsonObject{{QStringLiteral("command"), QString::fromLatin1(command)}};
}

void sameArguments(Operation& operation, const QJsonObject& live)
{
    operation.live = live;
    operation.arguments = toolArguments(live);
}

bool layerRule(const Statement& statement, Operation& operation, QString* error)
{
    const QString sub = folded(positional(statement, 0));
    const QString name = positional(statement, 1);
    if ((sub == u"activa" || sub == u"active") && !name.isEmpty()) {
        if (statement.positional.size() != 2 || !statement.options.isEmpty()) {
            *error = QStringLiteral("Usa «capa activa NOMBRE» sin argumentos adicionales.");
            return false;
        }
        QJsonObject live = request("cad_set_active_layer");
        live.insert(QStringLiteral("layer"), name);
        sameArguments(operation, live);
        return true;
    }
    if ((sub == u"nueva" || sub == u"new") && !name.isEmpty()) {
        const bool active = statement.positional.size() > 2;
        if (active) {
            const QString third = folded(statement.positional.at(2));
            if (third != u"activa" && third != u"active") {
                *error = QStringLiteral("Después del nombre de la capa solo se admite «activa».");
                return false;
            }
        }
        QJsonObject live = request("cad_add_layer");
        live.insert(QStringLiteral("name"), name);
        if (!addColour(statement, &live, error))
            return false;
        if (active)
            live.insert(QStringLiteral("active"), true);
        operation.tool = QStringLiteral("live_add_model_layer");
        sameArguments(operation, live);
        return true;
    }
    *error = QStringLiteral("Usa «capa activa NOMBRE» o «capa nueva NOMBRE».");
    return false;
}

bool selectRule(const Statement& statement, Operation& operation, QString* error)
{
    const QString value = positional(statement, 0);
    if (value.isEmpty()) {
        *error = QStringLiteral("Indica qué seleccionar: un lote, «todo» o «nada».");
        return false;
    }
    const QString word = folded(value);
    if (word == u"todo" || word == u"all") {
        operation.live = request("select_all_entities");
        operation.tool = QStringLiteral("live_select_all");
        return true;
    }
    if (word == u"nada" || word == u"none") {
        operation.live = request("clear_selection");
        operation.tool = QStringLiteral("live_clear_selection");
        return true;
    }
    const QString lot = lotReference(value);
    operation.live = request("select_lot");
    operation.live.insert(QStringLiteral("lot"), lot);
    operation.arguments = {{QStringLiteral("lot"), lot}, {QStringLiteral("zoom"), false}};
    return true;
}

bool zoomRule(const Statement& statement, Operation& operation)
{
    const QString value = positional(statement, 0);
    const QString word = folded(value);
    if (value.isEmpty() || word == u"todo" || word == u"all" || word == u"extensiones"
        || word == u"e") {
        operation.live = request("zoom_to_fit");
        return true;
    }
    const QString lot = lotReference(value);
    operation.live = request("zoom_to_lot");
    operation.live.insert(QStringLiteral("lot"), lot);
    operation.tool = QStringLiteral("live_select_lot");
    operation.arguments = {{QStringLiteral("lot"), lot}, {QStringLiteral("zoom"), true}};
    return true;
}

bool pathRule(const Statement& statement, Operation& operation, QString* error)
{
    const QString path = positional(statement, 0);
    const QString& verb = operation.verb;
    if (path.isEmpty() && verb == u"abrir") {
        *error = QStringLiteral("abrir necesita la ruta del proyecto entre comillas.");
        return false;
    }
    if (path.isEmpty() && verb == u"guardarcomo") {
        *error = QStringLiteral("guardarcomo necesita la ruta nueva entre comillas.");
        return false;
    }
    QJsonObject live = request(verb == u"abrir" ? "open_project" : "save_project");
    if (!path.isEmpty())
        live.insert(QStringLiteral("path"), path);
    sameArguments(operation, live);
    return true;
}

bool importRule(const Statement& statement, Operation& operation, QString* error)
{
    const QString path = positional(statement, 0);
    if (path.isEmpty()) {
        *error = QStringLiteral("importar necesita la ruta del archivo entre comillas.");
        return false;
    }
    QString destination = QStringLiteral("auto");
    QString rasterKind = QStringLiteral("auto");
    bool reproject = true;
    bool currentSystem = false;
    bool texts = false;
    bool lotNumbers = false;
    for (qsizetype i = 1; i < statement.positional.size(); ++i) {
        const QString& typed = statement.positional.at(i);
        const QString word = folded(typed);
        if (word == u"como" || word == u"as")
            continue;
        if (word == u"lote" || word == u"lotes" || word == u"lots")
            destination = QStringLiteral("lots");
        else if (word == u"base" || word == u"cad" || word == u"geometria"
                 || word == u"geometria_base")
            destination = QStringLiteral("base_geometry");
        else if (word == u"completo" || word == u"todo" || word == u"auto"
                 || word == u"automatico")
            destination = QStringLiteral("auto");
        else if (word == u"orto" || word == u"ortomosaico")
            rasterKind = QStringLiteral("orthomosaic");
        else if (word == u"dem" || word == u"mdt" || word == u"dsm")
            rasterKind = QStringLiteral("dem");
        else if (word == u"textos" || word == u"texts")
            texts = true;
        else if (word == u"numeros" || word == u"numerado")
            lotNumbers = true;
        else if (word == u"sinreproyectar")
            reproject = false;
        else if (word == u"sistemaactual")
            currentSystem = true;
        else {
            *error = QStringLiteral("importar no reconoce «%1».").arg(typed);
            return false;
        }
    }
    QJsonObject live = request("import_project_file");
    live.insert(QStringLiteral("path"), path);
    live.insert(QStringLiteral("destination"), destination);
    live.insert(QStringLiteral("reproject_to_project"), reproject);
    live.insert(QStringLiteral("use_current_coordinate_system"), currentSystem);
    live.insert(QStringLiteral("import_texts"), texts);
    live.insert(QStringLiteral("read_lot_numbers"), lotNumbers);
    live.insert(QStringLiteral("raster_kind"), rasterKind);

    const QString zone = option(statement, {QStringLiteral("zona")});
    if (!zone.isEmpty()) {
        static const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QStringLiteral("(\\d{1,2})\\s*([NnSs])?")));
        const QRegularExpressionMatch m = pattern.match(zone);
        const int number = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (number < 1 || number > 60) {
            *error = QStringLiteral("zona debe estar entre 1 y 60 (p. ej. zona=18S).");
            return false;
        }
        live.insert(QStringLiteral("zone"), number);
        if (m.capturedLength(2) > 0)
            live.insert(QStringLiteral("hemisphere"), m.captured(2).toUpper());
    }
    const QString hemisphereText = option(statement, {QStringLiteral("hemisferio")});
    if (!hemisphereText.isEmpty()) {
        const QString word = folded(hemisphereText);
        if (word != u"norte" && word != u"sur" && word != u"n" && word != u"s") {
            *error = QStringLiteral("hemisferio debe ser N o S.");
            return false;
        }
        const QString hemisphere = word.startsWith(u'n') ? QStringLiteral("N")
                                                         : QStringLiteral("S");
        const QJsonValue fromZone = live.value(QStringLiteral("hemisphere"));
        if (fromZone.isString() && fromZone.toString() != hemisphere) {
            *error = QStringLiteral("zona y hemisferio se contradicen.");
            return false;
        }
        live.insert(QStringLiteral("hemisphere"), hemisphere);
    }
    sameArguments(operation, live);
    return true;
}

bool exportRule(const Statement& statement, Operation& operation, QString* error)
{
    const QString format = folded(positional(statement, 0));
    const QString path = positional(statement, 1);
    const bool kmz = format == u"kmz";
    if ((format != u"dxf" && !kmz) || path.isEmpty()) {
        *error = QStringLiteral(
            "Usa «exportar dxf \"ruta.dxf\"» o «exportar kmz \"ruta.kmz\"».");
        return false;
    }
    bool overwrite = false;
    QString scope = QStringLiteral("all");
    for (qsizetype i = 2; i < statement.positional.size(); ++i) {
        const QString& typed = statement.positional.at(i);
        const QString word = folded(typed);
        if (word == u"sobrescribir" || word == u"overwrite")
            overwrite = true;
        else if (kmz && (word == u"todo" || word == u"all"))
            scope = QStringLiteral("all");
        else if (kmz && (word == u"activo" || word == u"active"))
            scope = QStringLiteral("active");
        else if (kmz && (word == u"seleccion" || word == u"selected"))
            scope = QStringLiteral("selected");
        else {
            *error = QStringLiteral("exportar no reconoce «%1».").arg(typed);
            return false;
        }
    }
    QJsonObject live = request(kmz ? "export_kmz" : "export_model_dxf");
    live.insert(QStringLiteral("output_path"), path);
    if (kmz)
        live.insert(QStringLiteral("scope"), scope);
    live.insert(QStringLiteral("overwrite"), overwrite);
    operation.tool = kmz ? QStringLiteral("live_export_kmz") : QStringLiteral("live_export_model_dxf");
    sameArguments(operation, live);
    return true;
}

} // namespace

bool otherRule(const Statement& statement, Operation& operation, QString* error)
{
    const QString& verb = operation.verb;
    if (verb == u"capa")
        return layerRule(statement, operation, error);
    if (verb == u"seleccionar")
        return selectRule(statement, operation, error);
    if (verb == u"zoom")
        return zoomRule(statement, operation);
    if (verb == u"deshacer" || verb == u"rehacer") {
        operation.live = request(verb == u"deshacer" ? "undo" : "redo");
        return true;
    }
    if (verb == u"abrir" || verb == u"guardar" || verb == u"guardarcomo")
        return pathRule(statement, operation, error);
    if (verb == u"importar")
        return importRule(statement, operation, error);
    if (verb == u"exportar")
        return exportRule(statement, operation, error);
    *error = QStringLiteral("«%1» todavía no admite argumentos.").arg(verb);
    return false;
}

} // namespace Corva::CommandScript::detail
