#pragma once

// The fixed vocabulary of the command bar: twenty commands with their aliases, syntax lines,
// descriptions, kinds, assistant tools and examples. Every reader of typed commands resolves
// the first word of a statement here. The list is immutable and built once, thread-safely, on
// first use; lookups ignore case, surrounding blanks and the Spanish accents that `folded`
// removes.

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Corva::CommandScript {

struct CommandSpec
{
    QString verb;          // canonical name, already in folded form
    QStringList aliases;   // other accepted names, in order
    QString syntax;        // variants separated by " | "
    QString description;
    QString kind;          // "draw", "layer", "select", "view", "history", "file" or "meta"
    QString tool;          // assistant tool ("live_…"); empty for "meta"
    QStringList examples;  // the first one is shown while typing and by the help
};

// The twenty commands in their fixed order (lookup order, JSON order, help order).
const QList<CommandSpec>& catalog();

// The entry whose verb or alias folds to the folded text; null when none does or the text is
// blank.
const CommandSpec* find(const QString& text);

// The catalogue as an array of objects with the keys "verb", "aliases", "syntax",
// "description", "kind", "tool" and "examples".
QJsonArray catalogJson();

// Trimmed, lower-cased, and "á é í ó ú ü ñ" replaced by "a e i o u u n". No other character
// changes, so "à" or "ç" stay; the length of the trimmed text is kept.
QString folded(QString text);

} // namespace Corva::CommandScript
