#pragma once

#include <QJsonObject>
#include <QString>

namespace Corva {

// Result of reading a settings file.
struct ConfigFileRead
{
    bool opened = false;  // false: missing or unreadable, nothing was read
    QJsonObject object;   // empty when the content is not a JSON object
    QString setAsidePath; // where a damaged file was moved, else empty
};

// Reads a whole JSON settings file. Content that does not parse, or parses to something other
// than an object, is moved aside to "<path>.corrupt-<yyyyMMdd-HHmmss>" (or that name with "-2",
// "-3", ... when it is taken; with a warning in the log) so that the next save cannot overwrite
// what the user may still want to recover; it reads as an empty object. Anything that is not a
// regular file (a pipe, a device, a folder) or is bigger than 16 MB is refused at once, without
// waiting on it, and reads as not opened.
ConfigFileRead readConfigFile(const QString& path);

// Writes `object` as indented JSON through a temporary file in the same folder, synced to
// disk and renamed into place. Creates missing folders. On failure the previous file stays
// as it was and `error` (when given) holds a Spanish message.
bool writeConfigFile(const QString& path, const QJsonObject& object, QString* error);

} // namespace Corva
