#pragma once

// What the font manager needs to know of a font file beyond what the font database reports:
// the legacy family name (name ID 1) of its first face, the legacy family name of every face
// of a TrueType collection, and the first face's style marks. Font files are outside input:
// the file is read once, at most `kFontProbeReadLimit` bytes, and every count and offset in it
// is bounded by the bytes actually read. Faces of a collection that share an offset, or name
// tables that several faces share, are read once, so a crafted collection of 4096 faces
// pointing at one 4 MiB name table costs one read of the file, not gigabytes.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace Corva {

struct FontFileProbe
{
    QString legacyFamily;        // name ID 1 of the first face; empty when none
    QStringList collectionFaces; // one entry per face of a collection, in order; empty otherwise
    bool bold = false;           // first face: OS/2 usWeightClass above 599
    bool italic = false;         // first face: OS/2 italic or oblique bit, else head macStyle
    bool cff = false;            // first face has a non-empty "CFF " or "CFF2" table
    int collectionNameTablesRead = 0; // distinct name tables of collection faces that were read
};

// Larger files are read up to this many bytes; what lies beyond reads as absent.
inline constexpr qint64 kFontProbeReadLimit = 64ll * 1024 * 1024;

FontFileProbe probeFontData(QByteArrayView data);

// Reads the file once (up to the limit) and probes it. An unreadable file gives an empty probe.
FontFileProbe probeFontFile(const QString& path);

// The legacy family name of a name table: the first Windows English (platform 3, encoding 0 or
// 1, language 0x0409) name ID 1, else the first non-empty Macintosh Roman one, else empty.
QString legacyFamilyName(QByteArrayView nameTable);

} // namespace Corva
