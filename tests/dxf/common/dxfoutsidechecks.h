#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Checks of a DXF file the program wrote, by readers that are not ours: ezdxf (readfile and
// audit with neither errors nor fixes) and GDAL's ogrinfo (feature count), plus a scan of the
// text form (LF only, codes right-justified to three, no nan/inf, values within 2,049
// characters).
struct DxfOutsideCheck
{
    bool ok = false;
    QString message;                  // what failed, for QVERIFY2
    QMap<QString, int> entityCounts;  // model-space entities by DXF type, as ezdxf reads them
    int ogrFeatureCount = -1;
};

// The text-form scan alone (no outside tool).
// (also: handles valid, unique and below $HANDSEED)
QString dxfTextFormProblem(const QByteArray& bytes);

// Writes bytes to a file in dir and runs every check on it.
DxfOutsideCheck checkDxfBytes(const QByteArray& bytes, const QString& dir,
                              const QString& fileName = QStringLiteral("check.dxf"));
DxfOutsideCheck checkDxfFile(const QString& path);
