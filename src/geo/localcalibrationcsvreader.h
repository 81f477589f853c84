#pragma once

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

// Reads the control points of one side of a local site calibration from a delimited text file
// (comma, semicolon or tab, taken from the header; Spanish and English column names; decimal
// comma accepted). Stops at the first bad row with a Spanish message naming it.
class LocalCalibrationCsvReader
{
public:
    static LocalCalibrationCsvReadResult readFile(const QString& path,
                                                  LocalCalibrationCsvSide side);
    // The same on text already read (the lines of the file).
    static LocalCalibrationCsvReadResult readLines(const QStringList& lines,
                                                   LocalCalibrationCsvSide side);
    // The number syntax of a cell; false for empty, malformed or non-finite cells.
    static bool parseNumber(const QString& cell, double& value);
};

} // namespace Corva
