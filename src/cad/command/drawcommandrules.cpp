// Argument rules of the seven drawing commands: vertex figures (linea, polilinea, poligono,
// rectangulo), centre figures (circulo, arco) and texto. Coordinates are model units passed
// through unchanged; every point read becomes the script's previous point, in reading order.

#include "cad/command/commandcatalog.h"
#include "cad/command/commandlexer.h"
#include "cad/command/commandrules.h"

#include <cmath>

namespace Corva::CommandScript::detail {

bool addColour(const Statement& statement, QJsonObject* request, QString* error)
{
    QString colourError;
    const QString colour = cleanColor(option(statement, {QStringLiteral("color")}), &colourError);
    if (!colourError.isEmpty()) {
        *error = colourError;
        return false;
    }
    if (!colour.isEmpty())
        request->insert(QStringLiteral("color_hex"), colour);
    return true;
}

namespace {

// "command", "geometry_type", "visible", and "layer" / "color_hex" when given.
bool geometryPayload(const Statement& statement, const QString& type, QJsonObject* request,
                     QString* error)
{
    QJsonObject payload{{QStringLiteral("command"), QStringLiteral("cad_add_geometry")},
                        {QStringLiteral("geometry_type"), type},
                        {QStringLiteral("visible"), true}};
    const QString layer = option(statement, {QStringLiteral("capa")});
    if (!layer.isEmpty())
        payload.insert(QStringLiteral("layer"), layer);
    if (!addColour(statement, &payload, error))
        return false;
    *request = payload;
    return true;
}

void finishGeometry(Operation& operation, const QJsonObject& request)
{
    operation.live = request;
    operation.arguments = toolArguments(request);
    operation.autoName = true;
}

bool vertexRule(const Statement& statement, Operation& operation, ParseContext& context,
                QString* error)
{
    const bool rectangle = operation.verb == u"rectangulo";
    bool closed = operation.verb == u"poligono";
    QList<QPointF> points;
    for (const QString& value : statement.positional) {
        if (!rectangle) {
            const QString word = folded(value);
            if (word == u"c" || word == u"cerrar" || word == u"close") {
                closed = true;
                continue;
            }
        }
        QPointF point;
        if (!context.readPoint(value, &point, error))
            return false;
        points.append(point);
    }

    QString type;
    if (rectangle) {
        if (points.size() != 2) {
            *error = QStringLiteral("rectangulo necesita dos esquinas opuestas.");
            return false;
        }
        const QPointF a = points.at(0);
        const QPointF b = points.at(1);
        if (std::abs(a.x() - b.x()) < 1e-9 || std::abs(a.y() - b.y()) < 1e-9) {
            *error = QStringLiteral("Las esquinas del rectángulo no pueden alinearse.");
            return false;
        }
        points = {a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y())};
        type = QStringLiteral("polygon");
    } else if (closed) {
        if (points.size() < 3) {
            *error = QStringLiteral("Un polígono necesita al menos 3 puntos.");
            return false;
        }
        type = QStringLiteral("polygon");
    } else {
        if (points.size() < 2) {
            *error = QStringLiteral("%1 necesita al menos 2 puntos.").arg(operation.verb);
            return false;
        }
        type = points.size() == 2 ? QStringLiteral("line") : QStringLiteral("polyline");
    }

    QJsonObject request;
    if (!geometryPayload(statement, type, &request, error))
        return false;
    QJsonArray array;
    for (const QPointF& point : std::as_const(points))
        array.append(pointJson(point));
    request.insert(QStringLiteral("points"), array);
    finishGeometry(operation, request);
    return true;
}

bool centreRule(const Statement& statement, Operation& operation, ParseContext& context,
                QString* error)
{
    if (statement.positional.isEmpty()) {
        *error = QStringLiteral("%1 necesita el centro.").arg(operation.verb);
        return false;
    }
    QPointF centre;
    if (!context.readPoint(statement.positional.front(), &centre, error))
        return false;
    QString radiusText;
    if (statement.options.contains(QStringLiteral("r")))
        radiusText = option(statement, {QStringLiteral("r")});
    else if (statement.positional.size() > 1)
        radiusText = statement.positional.at(1);
    double radius = 0.0;
    if (!parseNumber(radiusText, &radius) || !(radius > 0.0)) {
        *error = QStringLiteral("Indica un radio positivo (r=12).");
        return false;
    }
    const bool arc = operation.verb == u"arco";
    QJsonObject request;
    if (!geometryPayload(statement, arc ? QStringLiteral("arc") : QStringLiteral("circle"),
                         &request, error))
        return false;
    request.insert(QStringLiteral("center"), pointJson(centre));
    request.insert(QStringLiteral("radius"), radius);
    if (arc) {
        double start = 0.0;
        double end = 0.0;
        if (!parseNumber(option(statement, {QStringLiteral("a1")}), &start)
            || !parseNumber(option(statement, {QStringLiteral("a2")}), &end)) {
            *error = QStringLiteral("arco necesita a1= y a2= en grados.");
            return false;
        }
        // Counter-clockwise from East, as typed: the dispatcher normalises.
        request.insert(QStringLiteral("start_angle"), start);
        request.insert(QStringLiteral("end_angle"), end);
    }
    finishGeometry(operation, request);
    return true;
}

bool textRule(const Statement& statement, Operation& operation, ParseContext& context,
              QString* error)
{
    if (statement.positional.size() < 2) {
        *error = QStringLiteral("texto necesita \"contenido\" y un punto.");
        return false;
    }
    // The content keeps its inner and outer blanks; only its emptiness is judged trimmed.
    const QString content = statement.positional.at(0);
    if (content.trimmed().isEmpty()) {
        *error = QStringLiteral("El texto no puede estar vacío.");
        return false;
    }
    QPointF position;
    if (!context.readPoint(statement.positional.at(1), &position, error))
        return false;
    QJsonObject request{{QStringLiteral("command"), QStringLiteral("cad_add_text")},
                        {QStringLiteral("content"), content},
                        {QStringLiteral("position"), pointJson(position)}};
    if (statement.options.contains(QStringLiteral("h"))) {
        double height = 0.0;
        if (!parseNumber(option(statement, {QStringLiteral("h")}), &height) || !(height > 0.0)) {
            *error = QStringLiteral("h debe ser una altura positiva.");
            return false;
        }
        request.insert(QStringLiteral("height"), height);
    }
    if (statement.options.contains(QStringLiteral("rot"))) {
        double rotation = 0.0;
        if (!parseNumber(option(statement, {QStringLiteral("rot")}), &rotation)) {
            *error = QStringLiteral("rot debe ser un ángulo en grados.");
            return false;
        }
        request.insert(QStringLiteral("rotation"), rotation);
    }
    const QString layer = option(statement, {QStringLiteral("capa")});
    if (!layer.isEmpty())
        request.insert(QStringLiteral("layer"), layer);
    else
        operation.useActiveLayer = true;
    if (!addColour(statement, &request, error))
        return false;
    operation.live = request;
    operation.arguments = toolArguments(request);
    return true;
}

} // namespace

bool drawRule(const Statement& statement, Operation& operation, ParseContext& context,
              QString* error)
{
    const QString& verb = operation.verb;
    if (verb == u"linea" || verb == u"polilinea" || verb == u"poligono" || verb == u"rectangulo")
        return vertexRule(statement, operation, context, error);
    if (verb == u"circulo" || verb == u"arco")
        return centreRule(statement, operation, context, error);
    if (verb == u"texto")
        return textRule(statement, operation, context, error);
    *error = QStringLiteral("«%1» todavía no admite argumentos.").arg(verb);
    return false;
}

} // namespace Corva::CommandScript::detail
