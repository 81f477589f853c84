#include "uikit/sheetprogress.h"

#include <QCoreApplication>

#include <algorithm>

namespace Corva {

SheetProgress::SheetProgress(QWidget* parent, const QString& label, int minimum, int maximum,
                             ProgressSheet::Icon icon, ProgressSheet::Density density)
    // The widget only tells where the sheet appears; it is never this object's parent. The
    // adapter is a local object or a member of its caller, and a widget deleted while the loop
    // runs (its calls process events) would otherwise delete it a second time.
    : QObject(nullptr), m_label(label), m_minimum(minimum), m_maximum(maximum), m_value(minimum)
{
    m_sheet = new ProgressSheet(ProgressSheet::hostFor(parent), density);
    m_sheet->setIcon(icon);
    m_sheet->setAction(label);
    m_sheet->setSteps({ProgressSheetStep{QString(), QString(), 1.0}});
    connect(m_sheet.data(), &ProgressSheet::cancelClicked, this, &SheetProgress::canceled);
    sync();
    m_sheet->begin();
}

SheetProgress::~SheetProgress()
{
    if (!m_finished)
        finish();
}

void SheetProgress::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    sync();
}

void SheetProgress::setValue(int value)
{
    m_value = value;
    sync();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SheetProgress::setLabelText(const QString& text)
{
    m_labelText = text;
    sync();
}

bool SheetProgress::wasCanceled() const
{
    if (!m_sheet)
        return true;
    if (!m_sheet->cancelRequested()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!m_sheet)
            return true;
    }
    return m_sheet->cancelRequested();
}

void SheetProgress::setTitle(const QString& text)
{
    if (m_sheet)
        m_sheet->setTitle(text);
}

void SheetProgress::setSubtitle(const QString& text)
{
    if (m_sheet)
        m_sheet->setSubtitle(text);
}

void SheetProgress::setCancellable(bool on)
{
    if (m_sheet)
        m_sheet->setCancellable(on);
}

void SheetProgress::setItemNames(const QList<QString>& names, const QList<QString>& details)
{
    if (!m_sheet || names.isEmpty())
        return;
    QList<ProgressSheetStep> steps;
    for (int i = 0; i < names.size(); ++i)
        steps.append({names[i], details.value(i), 1.0});
    m_sheet->setSteps(steps);
    m_itemMode = true;
    sync();
}

void SheetProgress::sync()
{
    if (!m_sheet)
        return;
    if (m_itemMode) {
        const qint64 offset = qint64(m_value) - qint64(m_minimum);
        const int c =
            int(std::max<qint64>(std::min<qint64>(m_sheet->steps().size() - 1, offset), 0));
        if (c != m_sheet->currentStep())
            m_sheet->startStep(c, QString());
        if (!m_labelText.isEmpty())
            m_sheet->setStepDetail(m_labelText);
        m_sheet->setStepProgress(-1.0);
    } else {
        if (!m_labelText.isEmpty())
            m_sheet->setStepDetail(m_labelText);
        const qint64 span = qint64(m_maximum) - qint64(m_minimum);
        if (span < 1) {
            m_sheet->setStepProgress(-1.0);
        } else {
            const double x = double(qint64(m_value) - qint64(m_minimum)) / double(span);
            m_sheet->setStepProgress(x < 0.0 ? -1.0 : std::clamp(x, 0.0, 1.0));
        }
    }
    // Both branches end in setStepProgress, which already asks the sheet to repaint.
}

bool SheetProgress::claimFinish()
{
    if (m_finished)
        return false;
    m_finished = true;
    return !m_sheet.isNull();
}

void SheetProgress::finish()
{
    if (!claimFinish())
        return;
    if (m_sheet->cancelRequested())
        m_sheet->finishCancelled();
    else
        m_sheet->finishSuccess();
}

void SheetProgress::finishQuiet()
{
    if (!claimFinish())
        return;
    if (m_sheet->cancelRequested())
        m_sheet->finishCancelled();
    else
        m_sheet->finishQuiet();
}

void SheetProgress::abort()
{
    if (!claimFinish())
        return;
    m_sheet->finishCancelled();
}

void SheetProgress::finishError(const QString& title, const QString& message, const QString& detail)
{
    if (!claimFinish())
        return;
    m_sheet->finishError(title, message, detail);
}

} // namespace Corva
