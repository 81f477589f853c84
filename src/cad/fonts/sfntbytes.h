#pragma once

// Bounds-checked big-endian reads from font data held in memory. Every reader of sfnt data
// goes through these: an offset read from a file is never trusted, a read that would pass the
// end gives `ok = false` (or 0) instead of touching memory outside the buffer.

#include <QByteArrayView>
#include <QtGlobal>

namespace Corva::detail {

inline bool sfntHas(QByteArrayView data, quint64 offset, quint64 length)
{
    const auto size = static_cast<quint64>(data.size());
    return offset <= size && length <= size - offset;
}

inline quint16 sfntU16(QByteArrayView data, quint64 offset)
{
    if (!sfntHas(data, offset, 2)) {
        return 0;
    }
    const auto* p = reinterpret_cast<const uchar*>(data.data()) + offset;
    return static_cast<quint16>((p[0] << 8) | p[1]);
}

inline quint32 sfntU32(QByteArrayView data, quint64 offset)
{
    if (!sfntHas(data, offset, 4)) {
        return 0;
    }
    const auto* p = reinterpret_cast<const uchar*>(data.data()) + offset;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

inline void sfntPutU16(QByteArray& data, qsizetype offset, quint16 value)
{
    if (offset >= 0 && offset + 2 <= data.size()) {
        data[offset] = char(value >> 8);
        data[offset + 1] = char(value & 0xff);
    }
}

inline void sfntPutU32(QByteArray& data, qsizetype offset, quint32 value)
{
    if (offset >= 0 && offset + 4 <= data.size()) {
        for (int i = 0; i < 4; ++i) {
            data[offset + i] = char((value >> (24 - 8 * i)) & 0xff);
        }
    }
}

inline void sfntAppendU16(QByteArray& out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xff));
}

inline void sfntAppendU32(QByteArray& out, quint32 value)
{
    sfntAppendU16(out, quint16(value >> 16));
    sfntAppendU16(out, quint16(value & 0xffff));
}

} // namespace Corva::detail
