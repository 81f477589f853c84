#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

namespace Corva {

enum class LocalCalibrationCsvSide : int {
    Utm = 0,   // GNSS points projected in UTM: easting, northing, optional height
    Local = 1, // total-station points in the local grid: X, Y, optional Z
};

// One point row of a control-point file.
struct LocalCalibrationCsvRecord
{
    QString id;
    double x = 0.0; // local X or UTM easting
    double y = 0.0; // local Y or UTM northing
    double z = 0.0; // 0 when the row has no height
    bool hasZ = false;
    int row = 0; // 1-based among the non-blank lines, the header being row 1
};

struct LocalCalibrationCsvReadResult
{
    bool ok = false;
    QString error;
    QChar delimiter = QLatin1Char(',');
    QList<LocalCalibrationCsvRecord> records;
};

// The largest control-point file read. A calibration uses tens of points; 16 MiB holds
// hundreds of thousands of rows, and the cap keeps a wrong pick (a point cloud, a video) from
// being read whole into memory.
inline constexpr qint64 kMaxLocalCalibrationCsvBytes = qint64(16) << 20;

// Reads the control points of one side of a local site calibration from a delimited text file
// (comma, semicolon or tab, taken from the header; Spanish and English column names; decimal
// comma accepted). Stops at the first bad row with a Spanish message naming it. Files may be
// UTF-8 (with or without a byte-order mark), UTF-16 with a mark or Windows-1252, with CR LF,
// LF or CR line ends.
class LocalCalibrationCsvReader
{
public:
    static LocalCalibrationCsvReadResult readFile(const QString& path,
                                                  LocalCalibrationCsvSide side);
    // The same on the bytes of a file (at most kMaxLocalCalibrationCsvBytes).
    static LocalCalibrationCsvReadResult readBytes(const QByteArray& bytes,
                                                   LocalCalibrationCsvSide side);
    // The same on text already read (the lines of the file).
    static LocalCalibrationCsvReadResult readLines(const QStringList& lines,
                                                   LocalCalibrationCsvSide side);
    // The number syntax of a cell; false for empty, malformed or non-finite cells.
    static bool parseNumber(const QString& cell, double& value);
};

} // namespace Corva
