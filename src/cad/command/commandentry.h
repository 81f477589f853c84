#pragma once

// Ranking of a suggestion catalogue against what the user has typed so far, and the ghost
// completion shown greyed after the caret. No state and no drawing.

#include <QList>
#include <QString>

namespace Corva {

struct CommandSuggestion
{
    QString command;      // shown and inserted exactly as stored
    QString description;  // may be empty
    bool prefixOnly = false;  // offered only when its key begins with the typed key
};

namespace CommandEntry {

// The same folding as the command catalogue's lookups.
QString matchingKey(QString text);

// Indices into `catalog`, best first: exact key matches, then keys beginning with the typed
// key, then keys containing it; catalogue order within each group, one entry per key.
QList<int> rankedMatches(const QList<CommandSuggestion>& catalog, const QString& typed);

// The part of `candidate` still to be typed (with the candidate's own capitals and accents),
// or an empty string when the candidate does not continue the typed text.
QString ghostCompletion(const QString& typed, const QString& candidate);

} // namespace CommandEntry
} // namespace Corva
