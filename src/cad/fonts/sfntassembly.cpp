#include "cad/fonts/sfntassembly.h"

#include "cad/fonts/sfntbytes.h"

namespace Corva {

namespace {

quint32 tableChecksum(QByteArrayView bytes)
{
    quint32 sum = 0;
    const qsizetype whole = bytes.size() / 4 * 4;
    for (qsizetype i = 0; i < whole; i += 4) {
        sum += detail::sfntU32(bytes, quint64(i));
    }
    if (whole < bytes.size()) {
        quint32 last = 0;
        for (qsizetype i = whole; i < whole + 4; ++i) {
            last = (last << 8) | (i < bytes.size() ? uchar(bytes[i]) : 0u);
        }
        sum += last;
    }
    return sum;
}

} // namespace

const QByteArray& dxfSfntTableTags()
{
    static const QByteArray tags(
        "BASE CFF2 COLR CPAL CBDT CBLC EBDT EBLC EBSC GDEF GPOS GSUB HVAR JSTF LTSH MATH MERG "
        "MVAR OS/2 PCLT STAT SVG  VDMX VORG VVAR Zapf acnt ankr avar bdat bhed bloc bsln cmap "
        "cvar cvt  feat fpgm fvar gasp gcid glyf gvar hdmx head hhea hmtx just kern kerx lcar "
        "loca ltag maxp meta morx mort name opbd post prep prop sbix trak vhea vmtx");
    return tags;
}

QByteArray dxfAssembleSfnt(QMap<QByteArray, QByteArray> tables)
{
    const bool adjustHead = tables.value(QByteArrayLiteral("head")).size() >= 12;
    if (adjustHead) {
        detail::sfntPutU32(tables[QByteArrayLiteral("head")], 8, 0);
    }
    const auto numTables = quint16(tables.size());
    quint16 power = 1;
    quint16 selector = 0;
    while (numTables > 0 && power * 2 <= numTables) {
        power *= 2;
        ++selector;
    }
    const quint16 searchRange = numTables == 0 ? 0 : quint16(16 * power);

    QByteArray out;
    detail::sfntAppendU32(out, 0x00010000);
    detail::sfntAppendU16(out, numTables);
    detail::sfntAppendU16(out, searchRange);
    detail::sfntAppendU16(out, numTables == 0 ? 0 : selector);
    detail::sfntAppendU16(out, quint16(16 * numTables - searchRange));

    quint32 offset = 12 + 16u * numTables;
    qsizetype headOffset = -1;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        out.append(it.key().left(4).leftJustified(4, ' '));
        detail::sfntAppendU32(out, tableChecksum(it.value()));
        detail::sfntAppendU32(out, offset);
        detail::sfntAppendU32(out, quint32(it.value().size()));
        if (it.key() == "head") {
            headOffset = offset;
        }
        offset += quint32((it.value().size() + 3) / 4 * 4);
    }
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        out.append(it.value());
        out.append(QByteArray((4 - it.value().size() % 4) % 4, '\0'));
    }
    if (adjustHead && headOffset >= 0) {
        detail::sfntPutU32(out, headOffset + 8, 0xB1B0AFBAu - tableChecksum(out));
    }
    return out;
}

} // namespace Corva
