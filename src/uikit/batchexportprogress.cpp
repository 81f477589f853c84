#include "uikit/batchexportprogress.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace Corva {

namespace {

QString trSheet(const char* text)
{
    return QCoreApplication::translate("Corva::ProgressSheet", text);
}

QString actionText(const QString& format, qsizetype count)
{
    if (count == 1)
        return trSheet("Exportando 1 lámina a %1").arg(format);
    return trSheet("Exportando %1 láminas a %2").arg(count).arg(format);
}

} // namespace

BatchExportProgress::BatchExportProgress(QWidget* parent, const QString& format,
                                         const QList<QString>& sheetNames, const QString& title,
                                         const QString& folder)
    : m_format(format), m_sheetNames(sheetNames),
      m_progress(parent, actionText(format, sheetNames.size()), 0,
                 int(std::max<qsizetype>(sheetNames.size(), 1)),
                 format.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0
                     ? ProgressSheet::Pdf
                     : ProgressSheet::Cad,
                 ProgressSheet::Regular)
{
    m_progress.setTitle(title);
    if (!folder.isEmpty())
        m_progress.setSubtitle(ProgressSheet::displayPath(folder) + QLatin1Char('/'));
    m_progress.setItemNames(sheetNames, {});
    if (ProgressSheet* sheet = m_progress.sheet())
        sheet->setDoneAction(trSheet("Exportación terminada"));
}

void BatchExportProgress::beginItem(int index, const QString& filePath)
{
    m_progress.setValue(index);
    m_progress.setLabelText(QFileInfo(filePath).fileName());
}

void BatchExportProgress::itemFailed(int index, const QString& reason)
{
    if (ProgressSheet* sheet = m_progress.sheet())
        sheet->failStep(index, trSheet("no se exportó"));
    if (!m_firstFailure.isEmpty())
        return;
    QString line = reason.trimmed();
    const qsizetype feed = line.indexOf(QLatin1Char('\n'));
    if (feed >= 0)
        line = line.left(feed);
    line = line.trimmed();
    if (line.size() > 160)
        line = line.left(157) + QChar(0x2026);
    if (index >= 0 && index < m_sheetNames.size()) {
        const QString& name = m_sheetNames[index];
        if (!name.isEmpty() && !line.isEmpty())
            m_firstFailure = name + QStringLiteral(": ") + line;
        else
            m_firstFailure = name.isEmpty() ? line : name;
    } else {
        m_firstFailure = line;
    }
}

void BatchExportProgress::finish(int exported, int failed, bool cancelled, const QString& detail)
{
    if (cancelled) {
        m_progress.abort();
        return;
    }
    if (failed < 1) {
        const QString summary =
            exported == 1 ? trSheet("1 archivo %1 en la carpeta").arg(m_format)
                          : trSheet("%1 archivos %2 en la carpeta").arg(exported).arg(m_format);
        if (ProgressSheet* sheet = m_progress.sheet())
            sheet->setDoneSummary(summary);
        m_progress.finish();
        return;
    }
    const QString title = failed == 1 ? trSheet("1 lámina no se exportó")
                                      : trSheet("%1 láminas no se exportaron").arg(failed);
    QString tail;
    if (exported == 0)
        tail = trSheet("No se exportó ninguna lámina.");
    else if (exported == 1)
        tail = trSheet("La otra lámina está en la carpeta.");
    else
        tail = trSheet("Las otras %1 láminas están en la carpeta.").arg(exported);
    QString message;
    if (m_firstFailure.isEmpty()) {
        message = tail;
    } else {
        message = m_firstFailure;
        if (!message.endsWith(QLatin1Char('.')))
            message += QLatin1Char('.');
        message += QLatin1Char(' ') + tail;
    }
    m_progress.finishError(title, message, detail);
}

} // namespace Corva
