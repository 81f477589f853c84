#pragma once

#include <QString>
#include <QtGlobal>

namespace Corva {

// One command run from the command bar, as its history and toasts show it.
struct CommandHistoryEntry
{
    QString text;     // the command line as run, trimmed
    bool ok = false;
    QString message;  // result or error, trimmed; may be empty
    bool fromAi = false;
    qint64 atMs = 0;  // when it ran, milliseconds since the epoch
};

} // namespace Corva
