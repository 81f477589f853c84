#pragma once

#include "model/file/localfile.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace Corva {

// Outcome of judging bytes as a project document.
struct RestorableProjectCheck
{
    QJsonObject root;               // the document's root object; empty when not restorable
    QString message;                // Spanish reason when not restorable
    int lotsWithBadAnnotations = 0; // lots whose manual annotation data the reader will drop
};

// The largest project file this program reads; bigger files are refused, not parsed.
inline constexpr qint64 kMaxProjectFileBytes = qint64(1) << 30;

// Judges bytes as a restorable project document: a JSON object root that is not empty and
// carries at least one entity array, one section object, or both "version_guardado" and
// "modo_operacion" as strings. Lots whose manual annotation data does not validate do not
// refuse the document (the reader drops only that data and keeps the lot); they are counted.
RestorableProjectCheck checkRestorableProject(const QByteArray& bytes);

// The root object of a restorable project document, else an empty object and, when message is
// given, the Spanish reason. The same judgement as checkRestorableProject without counting lots
// with bad annotation data, for callers that only need the document.
QJsonObject readRestorableProject(const QByteArray& bytes, QString* message = nullptr);

// readRestorableProject of a file's whole content; an empty object when the file cannot be
// opened or read.
QJsonObject readRestorableProjectFile(const QString& path);

// Reading a project file whole, telling a missing file from one that exists but cannot be read
// (also one that is not a regular file or is bigger than kMaxProjectFileBytes).
using ProjectFileBytes = RegularFileBytes;
ProjectFileBytes readProjectFileBytes(const QString& path);

// Result of opening a project file with the fallback to its backup.
struct ProjectFileOpenResult
{
    bool ok = false;
    QJsonObject root;
    // Set when the file was missing or damaged and the backup was opened instead; the user
    // must be told (message).
    bool fromBackup = false;
    // Where the damaged file was set aside; empty when there was none or it stayed in place.
    QString setAsidePath;
    // True when the project file was rewritten from the backup.
    bool mainFileRestored = false;
    int lotsWithBadAnnotations = 0;
    // Records of the lot list that are not objects or carry no vertices; the project reader
    // skips them (see lotRecordCarriesRing) and counts them here.
    int lotRecordsSkipped = 0;
    QString message;      // Spanish: the failure, or the notice about the fallback
    QStringList warnings; // for the log
};

// Opens path as a project document (through a symbolic link, the file it points at and that
// file's backup):
// - a file that exists but cannot be read fails the open and is left exactly as it is;
// - a restorable file is returned as is;
// - a missing or damaged file falls back to path + ".bak": the damaged file is moved aside to
//   path + ".corrupt-yyyyMMdd-HHmmss" (or a numbered variant of that name when it is taken),
//   and only then, or when there was no file, the backup is written back to path. A damaged
//   file that cannot be set aside is never replaced.
ProjectFileOpenResult openProjectFile(const QString& path);

} // namespace Corva
