#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <exception>

namespace Corva::NativeDxfReader {

// One DXF group pair. The value is trimmed, except for codes 1 and 3. Values read by
// `tokenize` point into the decoded text they came from (no allocation per pair): whoever
// stores a value beyond the text's life takes an owned copy (`ownedDxfString`).
struct GroupPair
{
    int code = 0;
    QString value;
};

} // namespace Corva::NativeDxfReader

Q_DECLARE_TYPEINFO(Corva::NativeDxfReader::GroupPair, Q_RELOCATABLE_TYPE);

namespace Corva::NativeDxfReader {

// A DXF file read once and shared by the summary, layout, block and entity readers.
struct Document
{
    QString path;
    QList<GroupPair> pairs;
    QString error;
    bool ok = false;
    // The decoded file text the pair values point into; never modified.
    QString text;
};

// Shared between the reading thread (progress) and the thread that may cancel.
struct ReadControl
{
    std::atomic<bool> cancelled{false};
    std::atomic<int> progress{0}; // 0..100
};

class ReadCancelled : public std::exception
{
public:
    const char* what() const noexcept override { return "DXF import cancelled"; }
};

// Installs a control as the thread's active one for its lifetime (null clears it); nests.
class ReadScope
{
public:
    explicit ReadScope(ReadControl* control);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    ReadControl* m_saved;
};

struct ReadOptions
{
    bool sanitize = true;
    bool includeGeometry = true;
    bool includeTexts = true;
    bool includeHatches = true;
};

// The thread's active control, null when none.
ReadControl* activeReadControl();
// Throws ReadCancelled when the active control is cancelled.
void checkReadCancellation();

// Reads and decodes a file; failures go to `error`. Throws ReadCancelled.
Document readDocument(const QString& path, ReadControl* control = nullptr);
// Splits decoded text into group pairs whose values point into `text`: keep it alive and
// unmodified while the pairs are used.
QList<GroupPair> tokenize(const QString& text);

// Largest DXF file the readers accept; bigger files are refused before they are read.
constexpr qint64 kMaxDxfFileBytes = qint64(1) << 30;

// `value` as a string that owns its characters (values of pairs point into a document).
QString ownedDxfString(const QString& value);

} // namespace Corva::NativeDxfReader
