#include "cad/fonts/fontfileprobe.h"

#include "cad/fonts/sfntbytes.h"
#include "cad/fonts/sfnttables.h"

#include <QFile>
#include <QHash>

namespace Corva {

namespace {

using detail::sfntHas;
using detail::sfntU16;
using detail::sfntU32;

constexpr quint32 kMaxCollectionFaces = 4096;
constexpr quint32 kMaxNameTableLength = 4u * 1024 * 1024;

struct TableSpan
{
    quint32 offset = 0;
    quint32 length = 0;
    bool found = false;
};

// Finds `tag` in the table directory of the face at `faceOffset`; a directory that runs past
// the data ends the search.
TableSpan findTable(QByteArrayView data, quint64 faceOffset, const char* tag)
{
    TableSpan span;
    if (!sfntHas(data, faceOffset, 12)) {
        return span;
    }
    const quint16 count = sfntU16(data, faceOffset + 4);
    for (quint32 i = 0; i < count; ++i) {
        const quint64 record = faceOffset + 12 + 16ull * i;
        if (!sfntHas(data, record, 16)) {
            break;
        }
        if (memcmp(data.data() + record, tag, 4) == 0) {
            span.offset = sfntU32(data, record + 8);
            span.length = sfntU32(data, record + 12);
            span.found = true;
            return span;
        }
    }
    return span;
}

QByteArrayView tableBytes(QByteArrayView data, const TableSpan& span)
{
    if (!span.found || !sfntHas(data, span.offset, span.length)) {
        return {};
    }
    return data.sliced(qsizetype(span.offset), qsizetype(span.length));
}

QStringList collectionFaceNames(QByteArrayView data, int& tablesRead)
{
    if (data.size() < 12 || memcmp(data.data(), "ttcf", 4) != 0) {
        return {};
    }
    const quint32 faces = sfntU32(data, 8);
    if (faces < 1 || faces > kMaxCollectionFaces || !sfntHas(data, 12, 4ull * faces)) {
        return {};
    }
    // A name table is read once per (offset, length), a face once per offset.
    QHash<quint32, QString> byFaceOffset;
    QHash<quint64, QString> byNameSpan;
    QStringList names;
    names.reserve(faces);
    for (quint32 i = 0; i < faces; ++i) {
        const quint32 faceOffset = sfntU32(data, 12 + 4ull * i);
        const auto known = byFaceOffset.constFind(faceOffset);
        if (known != byFaceOffset.constEnd()) {
            names.append(known.value());
            continue;
        }
        QString name;
        const TableSpan span = findTable(data, faceOffset, "name");
        if (span.found && span.length >= 1 && span.length <= kMaxNameTableLength &&
            sfntHas(data, span.offset, span.length)) {
            const quint64 key = (quint64(span.offset) << 32) | span.length;
            const auto shared = byNameSpan.constFind(key);
            if (shared != byNameSpan.constEnd()) {
                name = shared.value();
            } else {
                name = legacyFamilyName(tableBytes(data, span));
                ++tablesRead;
                byNameSpan.insert(key, name);
            }
        }
        byFaceOffset.insert(faceOffset, name);
        names.append(name);
    }
    return names;
}

} // namespace

QString legacyFamilyName(QByteArrayView table)
{
    QString macintosh;
    for (const detail::SfntNameRecord& record : detail::sfntNameRecords(table)) {
        if (record.nameId != 1 || record.text.isEmpty()) {
            continue;
        }
        if (record.platform == 3 && (record.encoding == 0 || record.encoding == 1) &&
            record.language == 0x0409) {
            return detail::utf16BigEndian(record.text).trimmed();
        }
        if (record.platform == 1 && record.encoding == 0 && macintosh.isEmpty()) {
            macintosh = QString::fromLatin1(record.text).trimmed();
        }
    }
    return macintosh;
}

FontFileProbe probeFontData(QByteArrayView data)
{
    FontFileProbe probe;
    probe.collectionFaces = collectionFaceNames(data, probe.collectionNameTablesRead);
    quint64 firstFace = 0;
    if (data.size() >= 12 && memcmp(data.data(), "ttcf", 4) == 0) {
        if (sfntU32(data, 8) < 1 || !sfntHas(data, 12, 4)) {
            return probe;
        }
        firstFace = sfntU32(data, 12);
    }
    const QByteArrayView name = tableBytes(data, findTable(data, firstFace, "name"));
    probe.legacyFamily = legacyFamilyName(name);

    const QByteArrayView os2 = tableBytes(data, findTable(data, firstFace, "OS/2"));
    const QByteArrayView head = tableBytes(data, findTable(data, firstFace, "head"));
    probe.bold = os2.size() >= 6 && sfntU16(os2, 4) > 599;
    if (os2.size() >= 64) {
        probe.italic = (sfntU16(os2, 62) & 0x0201) != 0;
    } else if (head.size() >= 46) {
        probe.italic = (sfntU16(head, 44) & 0x0002) != 0;
    }
    probe.cff = !tableBytes(data, findTable(data, firstFace, "CFF ")).isEmpty() ||
                !tableBytes(data, findTable(data, firstFace, "CFF2")).isEmpty();
    return probe;
}

FontFileProbe probeFontFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // read(max) stops at the end of a regular file; a FIFO or device named like a font cannot
    // make us read more than the limit either.
    const QByteArray bytes = file.read(kFontProbeReadLimit);
    return probeFontData(bytes);
}

} // namespace Corva
