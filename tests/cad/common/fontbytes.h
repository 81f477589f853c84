#pragma once

// Small font files built in memory for the font tests: name tables, collections and a bare
// sfnt directory. Big-endian like the files themselves.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace FontBytes {

inline void u16(QByteArray& out, quint16 v)
{
    out.append(char(v >> 8));
    out.append(char(v & 0xff));
}

inline void u32(QByteArray& out, quint32 v)
{
    u16(out, quint16(v >> 16));
    u16(out, quint16(v & 0xffff));
}

struct NameEntry
{
    quint16 platform;
    quint16 encoding;
    quint16 language;
    quint16 nameId;
    QByteArray text; // already encoded
};

inline QByteArray utf16be(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        u16(out, c.unicode());
    }
    return out;
}

inline QByteArray nameTable(const QList<NameEntry>& entries)
{
    QByteArray out;
    u16(out, 0);
    u16(out, quint16(entries.size()));
    u16(out, quint16(6 + 12 * entries.size()));
    QByteArray storage;
    for (const NameEntry& e : entries) {
        u16(out, e.platform);
        u16(out, e.encoding);
        u16(out, e.language);
        u16(out, e.nameId);
        u16(out, quint16(e.text.size()));
        u16(out, quint16(storage.size()));
        storage.append(e.text);
    }
    return out + storage;
}

inline QByteArray windowsName(quint16 id, const QString& text, quint16 language = 0x0409)
{
    return nameTable({{3, 1, language, id, utf16be(text)}});
}

// A font file holding the given tables (tag -> bytes), table offsets relative to `base`.
inline QByteArray sfnt(const QList<QPair<QByteArray, QByteArray>>& tables, quint32 base = 0)
{
    QByteArray out;
    u32(out, 0x00010000);
    u16(out, quint16(tables.size()));
    u16(out, 0);
    u16(out, 0);
    u16(out, 0);
    quint32 offset = 12 + 16 * quint32(tables.size());
    QByteArray body;
    for (const auto& [tag, bytes] : tables) {
        out.append(tag);
        u32(out, 0);
        u32(out, base + offset + quint32(body.size()));
        u32(out, quint32(bytes.size()));
        body.append(bytes);
        body.append(QByteArray((4 - bytes.size() % 4) % 4, '\0'));
    }
    return out + body;
}

// A TrueType collection of whole font files: each font's table offsets are moved to where the
// font lands in the collection.
inline QByteArray collection(const QList<QByteArray>& fonts)
{
    QByteArray out("ttcf");
    u32(out, 0x00010000);
    u32(out, quint32(fonts.size()));
    quint32 offset = 12 + 4 * quint32(fonts.size());
    QList<quint32> offsets;
    for (const QByteArray& font : fonts) {
        offsets.append(offset);
        offset += quint32((font.size() + 3) / 4 * 4);
    }
    for (quint32 o : offsets) {
        u32(out, o);
    }
    for (int i = 0; i < fonts.size(); ++i) {
        QByteArray font = fonts.at(i);
        const int numTables = (uchar(font[4]) << 8) | uchar(font[5]);
        for (int t = 0; t < numTables; ++t) {
            const int at = 12 + 16 * t + 8;
            quint32 v = (quint32(uchar(font[at])) << 24) | (quint32(uchar(font[at + 1])) << 16) |
                        (quint32(uchar(font[at + 2])) << 8) | quint32(uchar(font[at + 3]));
            v += offsets.at(i);
            for (int k = 0; k < 4; ++k) {
                font[at + k] = char((v >> (24 - 8 * k)) & 0xff);
            }
        }
        out.append(font);
        out.append(QByteArray((4 - font.size() % 4) % 4, '\0'));
    }
    return out;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

inline const char* dejavuDir()
{
    return "/usr/share/fonts/truetype/dejavu/";
}

} // namespace FontBytes
