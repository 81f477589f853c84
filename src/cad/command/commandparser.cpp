#include "cad/command/commandparser.h"

#include "cad/command/commandcatalog.h"
#include "cad/command/commandlexer.h"
#include "cad/command/commandrules.h"

#include <QSet>

namespace Corva::CommandScript {

namespace detail {

bool ParseContext::readPoint(const QString& text, QPointF* point, QString* error)
{
    if (!parsePoint(text, previous ? &*previous : nullptr, point, error))
        return false;
    previous = *point;
    return true;
}

QString option(const Statement& statement, const QStringList& names)
{
    for (const QString& name : names) {
        const auto it = statement.options.constFind(optionKey(name));
        if (it != statement.options.cend())
            return it.value();
    }
    return {};
}

QJsonArray pointJson(const QPointF& point)
{
    return QJsonArray{point.x(), point.y()};
}

QJsonObject toolArguments(const QJsonObject& request)
{
    QJsonObject arguments = request;
    arguments.remove(QStringLiteral("command"));
    arguments.remove(QStringLiteral("visible"));
    return arguments;
}

} // namespace detail

namespace {

using detail::ParseContext;
using detail::Statement;

QSet<QString> allowedOptions(const CommandSpec& spec)
{
    const QString& verb = spec.verb;
    if (verb == u"circulo")
        return {QStringLiteral("capa"), QStringLiteral("color"), QStringLiteral("r")};
    if (verb == u"arco")
        return {QStringLiteral("capa"), QStringLiteral("color"), QStringLiteral("r"),
                QStringLiteral("a1"), QStringLiteral("a2")};
    if (verb == u"texto")
        return {QStringLiteral("capa"), QStringLiteral("color"), QStringLiteral("h"),
                QStringLiteral("rot")};
    if (spec.kind == u"draw")
        return {QStringLiteral("capa"), QStringLiteral("color")};
    if (verb == u"capa")
        return {QStringLiteral("color")};
    if (verb == u"importar")
        return {QStringLiteral("zona"), QStringLiteral("hemisferio")};
    return {};
}

// -1: the command's rule checks the count itself.
int maxPositional(const CommandSpec& spec, const Statement& statement)
{
    const QString& verb = spec.verb;
    if (verb == u"seleccionar" || verb == u"guardar" || verb == u"guardarcomo" || verb == u"zoom"
        || verb == u"abrir" || verb == u"ayuda")
        return 1;
    if (verb == u"texto")
        return 2;
    if (verb == u"capa")
        return 3;
    if (verb == u"circulo" || verb == u"arco")
        return statement.options.contains(QStringLiteral("r")) ? 1 : 2;
    if (spec.kind == u"history" || verb == u"historial" || verb == u"carpeta")
        return 0;
    return -1;
}

Statement analyse(const QString& text, const QList<LexToken>& tokens, QStringList* optionOrder)
{
    Statement statement;
    statement.text = text;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const LexToken& token = tokens.at(i);
        if (token.quoted || !isOptionToken(token.text)) {
            statement.positional.append(token.text);
            continue;
        }
        const qsizetype eq = token.text.indexOf(u'=');
        const QString key = optionKey(token.text.left(eq));
        const QString value = token.text.mid(eq + 1).trimmed();
        // Every faulty token is looked at; the last fault is the one reported.
        if (statement.options.contains(key))
            statement.error = QStringLiteral("La opción «%1» está repetida.").arg(key);
        else if (value.isEmpty())
            statement.error = QStringLiteral("La opción «%1» necesita un valor.").arg(key);
        if (!statement.options.contains(key))
            optionOrder->append(key);
        statement.options.insert(key, value);
    }
    return statement;
}

bool metaRule(const Statement& statement, Operation& operation)
{
    operation.meta = operation.verb;
    operation.metaArgument = statement.positional.join(u' ');
    return true;
}

} // namespace

ParseResult parse(const QString& script)
{
    ParseResult result;
    if (script.size() > kMaxScriptLength) {
        result.error = QStringLiteral("Un guion admite como máximo %1 caracteres.")
                           .arg(kMaxScriptLength);
        return result;
    }
    const QStringList statements = splitStatements(script);
    if (statements.isEmpty()) {
        result.error = QStringLiteral("No hay ninguna orden.");
        return result;
    }
    if (statements.size() > kMaxStatements) {
        result.error = QStringLiteral("Un guion admite como máximo %1 órdenes.").arg(kMaxStatements);
        return result;
    }

    ParseContext context;
    QList<Operation> operations;
    operations.reserve(statements.size());
    for (int index = 0; index < statements.size(); ++index) {
        const QString& text = statements.at(index);
        const auto fail = [&](const QString& message) {
            result.ok = false;
            result.operations.clear();
            result.error = message;
            result.statementIndex = index;
            result.statementText = text;
            return result;
        };

        QString error;
        const QList<LexToken> tokens = lex(text, &error);
        if (!error.isEmpty())
            return fail(error);
        const CommandSpec* spec = tokens.isEmpty() ? nullptr : find(tokens.front().text);
        if (!spec) {
            return fail(QStringLiteral("«%1» no es un comando con argumentos. Escribe «ayuda» "
                                       "para ver la lista.")
                            .arg(tokens.isEmpty() ? QString() : tokens.front().text));
        }

        QStringList optionOrder;
        const Statement statement = analyse(text, tokens, &optionOrder);
        if (!statement.error.isEmpty())
            return fail(statement.error);
        const QSet<QString> allowed = allowedOptions(*spec);
        for (const QString& key : std::as_const(optionOrder)) {
            if (!allowed.contains(key))
                return fail(QStringLiteral("%1 no reconoce la opción «%2».").arg(spec->verb, key));
        }
        const int maximum = maxPositional(*spec, statement);
        if (maximum >= 0 && statement.positional.size() > maximum)
            return fail(QStringLiteral("%1 recibió argumentos de más; revisa su sintaxis.")
                            .arg(spec->verb));

        Operation operation;
        operation.text = text;
        operation.verb = spec->verb;
        operation.kind = spec->kind;
        operation.tool = spec->tool;
        bool done = false;
        if (spec->kind == u"draw")
            done = detail::drawRule(statement, operation, context, &error);
        else if (spec->kind == u"meta")
            done = metaRule(statement, operation);
        else
            done = detail::otherRule(statement, operation, &error);
        if (!done)
            return fail(error);
        operations.append(std::move(operation));
    }
    result.ok = true;
    result.operations = std::move(operations);
    return result;
}

QJsonObject operationToJson(const Operation& operation)
{
    QJsonObject object;
    object.insert(QStringLiteral("text"), operation.text);
    object.insert(QStringLiteral("verb"), operation.verb);
    object.insert(QStringLiteral("kind"), operation.kind);
    if (!operation.live.isEmpty())
        object.insert(QStringLiteral("live"), operation.live);
    if (!operation.tool.isEmpty()) {
        object.insert(QStringLiteral("tool"), operation.tool);
        object.insert(QStringLiteral("arguments"), operation.arguments);
    }
    if (!operation.meta.isEmpty()) {
        object.insert(QStringLiteral("meta"), operation.meta);
        object.insert(QStringLiteral("meta_argument"), operation.metaArgument);
    }
    return object;
}

} // namespace Corva::CommandScript
