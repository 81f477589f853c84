#include "cad/fonts/sfnttables.h"

#include "cad/fonts/sfntbytes.h"

namespace Corva::detail {

quint32 sfntTag(const char* t)
{
    return (quint32(uchar(t[0])) << 24) | (quint32(uchar(t[1])) << 16) |
           (quint32(uchar(t[2])) << 8) | quint32(uchar(t[3]));
}

SfntTables parseSfnt(const QByteArray& font)
{
    SfntTables tables;
    const QByteArrayView data(font);
    if (data.size() < 12) {
        return tables;
    }
    const quint16 numTables = sfntU16(data, 4);
    if (numTables == 0 || !sfntHas(data, 12, 16ull * numTables)) {
        return tables;
    }
    for (quint32 i = 0; i < numTables; ++i) {
        const quint64 record = 12 + 16ull * i;
        const quint32 offset = sfntU32(data, record + 8);
        const quint32 length = sfntU32(data, record + 12);
        if (!sfntHas(data, offset, length)) {
            return {};
        }
        tables.insert(font.mid(qsizetype(record), 4), font.mid(qsizetype(offset), qsizetype(length)));
    }
    return tables;
}

QList<SfntNameRecord> sfntNameRecords(QByteArrayView table)
{
    QList<SfntNameRecord> records;
    if (table.size() < 6) {
        return records;
    }
    const quint16 count = sfntU16(table, 2);
    const quint16 storage = sfntU16(table, 4);
    for (quint32 i = 0; i < count; ++i) {
        const quint64 at = 6 + 12ull * i;
        if (!sfntHas(table, at, 12)) {
            break;
        }
        const quint16 length = sfntU16(table, at + 8);
        const quint64 start = quint64(storage) + sfntU16(table, at + 10);
        if (!sfntHas(table, start, length)) {
            continue;
        }
        records.append({sfntU16(table, at), sfntU16(table, at + 2), sfntU16(table, at + 4),
                        sfntU16(table, at + 6), table.sliced(qsizetype(start), length)});
    }
    return records;
}

QString utf16BigEndian(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype k = 0; k + 1 < bytes.size(); k += 2) {
        text.append(QChar(sfntU16(bytes, quint64(k))));
    }
    return text;
}

QString nameRecord(const QByteArray& nameTable, int nameId)
{
    QString best;
    int bestScore = -1;
    for (const SfntNameRecord& record : sfntNameRecords(nameTable)) {
        if (record.nameId != nameId || (record.platform != 0 && record.platform != 3) ||
            record.text.size() % 2 != 0) {
            continue;
        }
        const int score = (record.platform == 3 ? 2 : 0) + (record.language == 0x0409 ? 1 : 0);
        if (score <= bestScore) {
            continue;
        }
        const QString text = utf16BigEndian(record.text).trimmed();
        if (!text.isEmpty()) {
            best = text;
            bestScore = score;
        }
    }
    return best;
}

SfntFvar parseFvar(const QByteArray& fvarTable, const QByteArray& nameTable)
{
    const QByteArrayView data(fvarTable);
    if (data.size() < 16) {
        return {};
    }
    const quint16 axesOffset = sfntU16(data, 4);
    const quint16 axisCount = sfntU16(data, 8);
    const quint16 axisSize = sfntU16(data, 10);
    const quint16 instanceCount = sfntU16(data, 12);
    const quint16 instanceSize = sfntU16(data, 14);
    if (axisSize < 20 || quint32(instanceSize) < 4u * axisCount + 4u) {
        return {};
    }
    const quint64 instancesStart = quint64(axesOffset) + quint64(axisSize) * axisCount;
    if (!sfntHas(data, 0, instancesStart + quint64(instanceCount) * instanceSize)) {
        return {};
    }
    const auto fixed = [&data](quint64 at) {
        return double(qint32(sfntU32(data, at))) / 65536.0;
    };
    SfntFvar fvar;
    for (quint32 i = 0; i < axisCount; ++i) {
        const quint64 at = quint64(axesOffset) + quint64(axisSize) * i;
        SfntAxis axis;
        axis.tag = sfntU32(data, at);
        axis.minimum = fixed(at + 4);
        axis.defaultValue = fixed(at + 8);
        axis.maximum = fixed(at + 12);
        fvar.axes.append(axis);
    }
    for (quint32 i = 0; i < instanceCount; ++i) {
        const quint64 at = instancesStart + quint64(instanceSize) * i;
        SfntNamedInstance instance;
        instance.name = nameRecord(nameTable, sfntU16(data, at));
        for (quint32 a = 0; a < axisCount; ++a) {
            instance.coordinates.append(fixed(at + 4 + 4ull * a));
        }
        fvar.instances.append(instance);
    }
    return fvar;
}

} // namespace Corva::detail
