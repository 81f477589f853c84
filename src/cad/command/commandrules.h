#pragma once

// Shared by the parse driver and the argument rules of the single commands.

#include "cad/command/commandparser.h"

#include <QJsonArray>
#include <QMap>
#include <QPointF>
#include <QStringList>

#include <optional>

namespace Corva::CommandScript::detail {

struct Statement
{
    QString text;
    QStringList positional;         // quoted or non-option tokens after the command, in order
    QMap<QString, QString> options; // canonical key -> trimmed value
    QString error;
};

// The state one parse carries from statement to statement: every point read becomes the
// previous point of all that follows, also in later statements.
struct ParseContext
{
    std::optional<QPointF> previous;

    // Reads a point against the previous one and makes it the new previous point.
    bool readPoint(const QString& text, QPointF* point, QString* error);
};

// The value of the first of `names` (each taken through optionKey) that the statement has.
QString option(const Statement& statement, const QStringList& names);
QJsonArray pointJson(const QPointF& point);
// The request without its keys "command" and "visible".
QJsonObject toolArguments(const QJsonObject& request);

// Adds "color_hex" from the option `color` when given; fails with the colour message when it
// is not hexadecimal.
bool addColour(const Statement& statement, QJsonObject* request, QString* error);

// A rule fills `operation` and returns true, or returns false with `error` set.
bool drawRule(const Statement& statement, Operation& operation, ParseContext& context,
              QString* error);
bool otherRule(const Statement& statement, Operation& operation, QString* error);

} // namespace Corva::CommandScript::detail
