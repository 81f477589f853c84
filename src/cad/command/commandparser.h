#pragma once

// The parse of a command script into operations, all or nothing. Each operation carries the
// request for the command dispatcher ("live"), the equivalent assistant tool call, and for the
// three "meta" commands the local action of the command bar. The first statement that cannot
// be understood stops the parse with one Spanish message, its index and its text.
//
// A parse is a pure, reentrant function of the text: nothing of the project is looked at (lot,
// layer and file names pass unchecked for the dispatcher to resolve).

#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva::CommandScript {

struct Operation
{
    QString text;            // the statement as split (trimmed, quotes kept)
    QString verb;            // canonical command name, whatever alias was typed
    QString kind;            // catalogue kind
    QJsonObject live;        // dispatcher request with its "command"; empty for "meta"
    QString tool;            // assistant tool, possibly replaced by the command's rule
    QJsonObject arguments;   // arguments of that tool call
    QString meta;            // verb of a "meta" command, else empty
    QString metaArgument;    // positional values of a "meta" command joined by blanks
    bool autoName = false;        // the runner names the new geometry before sending it
    bool useActiveLayer = false;  // the runner puts the current model layer into the request
};

struct ParseResult
{
    bool ok = false;
    QList<Operation> operations;  // empty whenever ok is false
    QString error;
    int statementIndex = -1;      // -1 on success and for failures of the script as a whole
    QString statementText;
};

// At most this many statements, and this many characters of script text, are read: typed,
// pasted and remotely sent scripts alike are outside input.
inline constexpr int kMaxStatements = 64;
inline constexpr qsizetype kMaxScriptLength = 262144;

ParseResult parse(const QString& script);

// "text", "verb", "kind"; "live" when not empty; "tool" and "arguments" when there is a tool;
// "meta" and "meta_argument" for meta commands.
QJsonObject operationToJson(const Operation& operation);

} // namespace Corva::CommandScript
