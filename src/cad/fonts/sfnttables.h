#pragma once

// Readers of OpenType (sfnt) data held in memory: the table directory of one font file, one
// string of a "name" table, the axes and named instances of an "fvar" table. Big-endian
// throughout; checksums are never verified; data that cannot be used gives an empty result.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>

namespace Corva::detail {

using SfntTables = QMap<QByteArray, QByteArray>;

struct SfntAxis
{
    quint32 tag = 0;           // four ASCII letters read as one big-endian number
    double minimum = 0.0;      // user units (Fixed 16.16 / 65536)
    double defaultValue = 0.0;
    double maximum = 0.0;
};

struct SfntNamedInstance
{
    QString name;              // subfamily name, possibly empty
    QList<double> coordinates; // one per axis, in axis order
};

// An Fvar without axes means the table is not readable.
struct SfntFvar
{
    QList<SfntAxis> axes;
    QList<SfntNamedInstance> instances;
};

// One record of a "name" table whose string lies inside the table.
struct SfntNameRecord
{
    quint16 platform = 0;
    quint16 encoding = 0;
    quint16 language = 0;
    quint16 nameId = 0;
    QByteArrayView text; // the string's bytes, inside the table given
};

// The records of a name table in table order. The scan stops at the first record that does
// not lie wholly inside the table; a record whose string runs past the end is passed over.
QList<SfntNameRecord> sfntNameRecords(QByteArrayView table);

// UTF-16 big-endian code units as text (an odd last byte is dropped).
QString utf16BigEndian(QByteArrayView bytes);

// Table map of a single font file (never a collection); empty when any table record points
// past the end of the data or the directory is empty or cut short.
SfntTables parseSfnt(const QByteArray& font);

// The preferred Unicode or Windows string with `nameId` (Windows English first), trimmed;
// empty when there is none. Macintosh records never take part.
QString nameRecord(const QByteArray& nameTable, int nameId);

SfntFvar parseFvar(const QByteArray& fvarTable, const QByteArray& nameTable);

quint32 sfntTag(const char* fourLetters);

} // namespace Corva::detail
