#pragma once

#include "uikit/sheetprogress.h"

#include <QList>
#include <QString>

class QWidget;

namespace Corva {

// Progress of exporting several layout sheets into files: one step per sheet with the
// output file as its detail, a failure mark per failed sheet, and a final summary or
// error built from the counts.
class BatchExportProgress
{
public:
    BatchExportProgress(QWidget* parent, const QString& format, const QList<QString>& sheetNames,
                        const QString& title, const QString& folder);

    void beginItem(int index, const QString& filePath);
    void itemFailed(int index, const QString& reason);
    void finish(int exported, int failed, bool cancelled, const QString& detail);

    SheetProgress& progress() { return m_progress; }
    QString firstFailure() const { return m_firstFailure; }

private:
    QString m_format;
    QList<QString> m_sheetNames;
    QString m_firstFailure;
    SheetProgress m_progress;
};

} // namespace Corva
