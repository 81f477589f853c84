#include "cad/command/commandentry.h"

#include "cad/command/commandcatalog.h"

#include <QSet>

namespace Corva::CommandEntry {

QString matchingKey(QString text)
{
    return CommandScript::folded(std::move(text));
}

QList<int> rankedMatches(const QList<CommandSuggestion>& catalog, const QString& typed)
{
    const QString key = matchingKey(typed);
    if (key.isEmpty())
        return {};
    QList<int> exact;
    QList<int> prefix;
    QList<int> inner;
    QSet<QString> taken;
    for (int i = 0; i < catalog.size(); ++i) {
        const CommandSuggestion& entry = catalog.at(i);
        const QString k = matchingKey(entry.command);
        if (k.isEmpty() || taken.contains(k))
            continue;
        QList<int>* group = nullptr;
        if (k == key)
            group = &exact;
        else if (k.startsWith(key))
            group = &prefix;
        else if (!entry.prefixOnly && k.contains(key))
            group = &inner;
        // A prefix-only entry that was skipped takes no key, so a later entry of the same key
        // can still be offered.
        if (!group)
            continue;
        taken.insert(k);
        group->append(i);
    }
    return exact + prefix + inner;
}

QString ghostCompletion(const QString& typed, const QString& candidate)
{
    const QString t = typed.trimmed();
    if (t.isEmpty() || candidate.size() <= t.size())
        return {};
    if (!matchingKey(candidate).startsWith(matchingKey(t)))
        return {};
    return candidate.mid(t.size());
}

} // namespace Corva::CommandEntry
