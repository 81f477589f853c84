#include "canvas/stableentityindexremap.h"

#include <QHash>

#include <algorithm>

namespace Corva {

QList<int> stableEntityIndexRemap(const QList<QString>& oldKeys, const QList<QString>& newKeys)
{
    const int oldCount = static_cast<int>(oldKeys.size());
    const int newCount = static_cast<int>(newKeys.size());
    QHash<QString, int> oldOcc, newOcc, newIndex;
    for (const QString& k : oldKeys)
        ++oldOcc[k];
    for (int i = 0; i < newCount; ++i) {
        ++newOcc[newKeys[i]];
        newIndex[newKeys[i]] = i;
    }
    auto stable = [&](const QString& k) {
        return !k.isEmpty() && oldOcc.value(k) == 1 && newOcc.value(k) == 1;
    };

    QList<int> result(oldCount, -1);
    QList<bool> taken(newCount, false);
    for (int i = 0; i < oldCount; ++i) {
        if (stable(oldKeys[i])) {
            const int n = newIndex.value(oldKeys[i]);
            result[i] = n;
            taken[n] = true;
        }
    }

    const int limit = std::min(oldCount, newCount);
    int prefix = 0;
    while (prefix < limit && oldKeys[prefix] == newKeys[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < limit && oldKeys[oldCount - 1 - suffix] == newKeys[newCount - 1 - suffix])
        ++suffix;
    const int d = newCount - oldCount;

    QList<int> candidate(oldCount, -1);
    QList<int> chosen(newCount, 0);
    for (int i = 0; i < oldCount; ++i) {
        if (stable(oldKeys[i]))
            continue;
        const bool inPrefix = i < prefix;
        const bool inSuffix = i >= oldCount - suffix;
        int c = -1;
        if (inPrefix && inSuffix && d != 0)
            c = -1; // head and tail disagree about where it went
        else if (inPrefix)
            c = i;
        else if (inSuffix)
            c = i + d;
        if (c < 0 || c >= newCount)
            continue;
        candidate[i] = c;
        ++chosen[c];
    }
    for (int i = 0; i < oldCount; ++i) {
        const int c = candidate[i];
        if (c >= 0 && chosen[c] == 1 && !taken[c] && oldKeys[i] == newKeys[c])
            result[i] = c;
    }
    return result;
}

} // namespace Corva
