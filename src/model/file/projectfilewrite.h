#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace Corva {

// Result of writing a project file. ok is true only when the target holds exactly the given
// bytes at the end and its folder was synced. superseded is set when a newer snapshot of the same file had already been
// written, so these older bytes were deliberately not installed (ok stays false).
struct ProjectFileWriteResult
{
    bool ok = false;
    bool superseded = false;
    bool backupWritten = false;
    QString message; // Spanish, empty on success
};

// A number that orders snapshots of projects. Strictly increasing per process, never 0.
std::uint64_t nextProjectSnapshotSequence();

// The bytes of a project and the sequence taken before they were made. Only a snapshot can be
// written, so a save that finishes late can never put older content over a newer save of the
// same file: whoever made the bytes also fixed their place in the order.
struct ProjectFileSnapshot
{
    QByteArray bytes;
    std::uint64_t sequence = 0; // 0: not taken, the writer refuses it
};

// Takes a sequence, then calls makeBytes: the sequence is never later than the content.
ProjectFileSnapshot takeProjectFileSnapshot(const std::function<QByteArray()>& makeBytes);

// Writes a snapshot to path so that nothing is ever lost:
// - a path that is a symbolic link (or a chain of them) is saved to the file it points at, so
//   the link stays a link; the backup sits beside that file;
// - the bytes go to a temporary file ".cvx_save_XXXXXX" in the target's folder (created with
//   its parents when missing, and removed again when the save fails), are flushed and synced,
//   read back and must be a restorable project document;
// - when the target exists it must be readable; if its content is restorable it is first
//   copied to target + ".bak" (itself written through a temporary file and a rename);
// - the temporary file takes the target's permissions and replaces the target with one
//   rename; the folder is synced afterwards, and a failed folder sync fails the save (the file
//   then holds the new bytes, but they may not survive a power cut).
// A partial file is never visible under the target's name, and on every failure the temporary
// file is removed. Writes of the same file are serialised within the process; a snapshot whose
// sequence is lower than one already installed for that file is refused as superseded.
ProjectFileWriteResult writeProjectFileAtomic(const QString& path,
                                              const ProjectFileSnapshot& snapshot);

namespace detail {

// The lock that keeps saves and repairs of one file apart; held while the caller lives.
class ProjectFilePathLock
{
public:
    explicit ProjectFilePathLock(const QString& path);
    ~ProjectFilePathLock();
    ProjectFilePathLock(const ProjectFilePathLock&) = delete;
    ProjectFilePathLock& operator=(const ProjectFilePathLock&) = delete;

    // The highest snapshot sequence installed for the path; updated by the writer.
    std::uint64_t installedSequence() const;
    void setInstalledSequence(std::uint64_t sequence);

    struct State;

private:
    State* m_state = nullptr;
};

// The file a save of path writes: path itself, or the file a symbolic link (or a chain of
// them) at path points at, also when that file does not exist yet. Empty, with a Spanish
// message, when path names no file (it ends in a slash) or the links loop.
QString resolveSaveTarget(const QString& path, QString* error);

// Writes bytes to path through a temporary file of the same folder and one rename. The file
// gets permissionBits (POSIX mode bits) when given, else keeps those of an existing file (a new
// file gets the default ones). A symbolic link at path is followed (resolveSaveTarget). No
// restorability test and no backup; used for the backup itself and for repairs.
bool replaceFileAtomically(const QString& path, const QByteArray& bytes, QString* error,
                           int permissionBits = -1);

// Points of a file replacement at which tests simulate a fault or stop the process. The hook
// gets the file being replaced (the project file or its backup); returning false makes that
// step fail as a real fault would. Never set outside tests; nullptr removes it.
enum class ReplaceStep {
    TemporaryCreated, // the temporary file exists, nothing written yet
    TemporaryWritten, // bytes written; false simulates a failed write or sync
    ReadBack,         // false simulates a failed or differing read-back
    BeforeRename,     // backup (if any) done, target still untouched
    Renamed,          // the target holds the new bytes; the result is ignored
    FolderSynced,     // the folder was synced after the rename; false simulates a failed sync
    Locking,          // a save or an open is about to take the file's lock; result ignored
};
using ReplaceStepHook = bool (*)(ReplaceStep step, const QString& path);
void setReplaceStepHook(ReplaceStepHook hook);

} // namespace detail

} // namespace Corva
