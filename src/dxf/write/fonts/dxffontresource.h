#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

// Faces of font files (single faces and "ttcf" collections) and whether a file beside an
// exported drawing holds a face a CAD program could take for an exported one. Every read is
// bounded by the data's size in 64-bit arithmetic: damaged data gives fewer faces, never a
// read outside the buffer.

namespace Corva {

struct DxfFontResourceFace
{
    QSet<QString> families;        // name IDs 1, 16, 21, normalised
    QSet<QString> styles;          // name IDs 2, 17, 22; "roman", "plain", "normal" as "regular"
    QSet<QString> fullNames;       // name ID 4
    QSet<QString> postScriptNames; // name ID 6
    int weight = 400;
    int width = 5;
    int slant = 0; // 0 upright, 1 italic, 2 oblique
    quint32 offset = 0;
};

// The faces with at least one family name, in resource order.
QList<DxfFontResourceFace> dxfFontResourceFaces(const QByteArray& resource);

// True when `other` holds a face that matches a face of `exported` by name (PostScript name,
// full name, or family and style with equal weight, width and slant) but has other glyph data.
bool dxfFontResourceHasConflictingFace(const QByteArray& exported, const QByteArray& other);

// Font files larger than this are not read when a folder is examined.
inline constexpr qint64 kDxfFontFolderScanMaxBytes = 256LL * 1024 * 1024;

// Examines every "*.ttf", "*.otf" and "*.ttc" file of the folder (hidden ones too, in name
// order, each file read once, files over the size cap passed over) except `ownFileName`; a file
// holding exactly the exported bytes is accepted. Returns the name of the first file holding a
// conflicting face, or empty.
QString dxfFontFolderConflict(const QByteArray& exported, const QString& folder, const QString& ownFileName);

namespace DxfFontResourceDetail {

using ProgramTables = QMap<QByteArray, QByteArray>;

DxfFontResourceFace face(const QByteArray& resource, quint32 offset);
QByteArray table(const QByteArray& resource, quint32 offset, const char* tag);
std::optional<ProgramTables> programTables(const QByteArray& resource, quint32 offset);
QString nameString(const QByteArray& bytes, int platformId, int encodingId);
QString normalized(const QString& text);
bool overlap(const QSet<QString>& a, const QSet<QString>& b);

} // namespace DxfFontResourceDetail
} // namespace Corva
