#pragma once

#include <QByteArray>
#include <QString>

namespace Corva {

// A whole regular file read without ever waiting: a pipe, a device or a folder under the name
// is refused at once instead of blocking until something writes to it.
struct RegularFileBytes
{
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    QByteArray bytes;
    QString message; // Spanish, when not Ok
};

// Reads path whole. A file bigger than maxBytes (also one that grows past it while it is read)
// is Unreadable, and so is anything that is not a regular file.
RegularFileBytes readRegularFileBytes(const QString& path, qint64 maxBytes);

// Moves a damaged file aside to path + ".corrupt-yyyyMMdd-HHmmss", or to that name with "-2",
// "-3", ... when it is taken, never replacing anything (so a second damaged file within the
// same second keeps the first copy). Returns the new name, empty when no name could be used.
QString setDamagedFileAside(const QString& path);

} // namespace Corva
