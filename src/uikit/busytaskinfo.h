#pragma once

#include <QString>

namespace Corva {

// What a background task is doing, in the user's words, and on which file.
struct BusyTaskInfo
{
    // For example "Leyendo archivo DXF"; an empty title shows nothing.
    QString title;
    // The file being processed; may be empty.
    QString filePath;
};

} // namespace Corva
