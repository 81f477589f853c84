#pragma once

#include "uikit/progresssheet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace Corva {

// A classic progress-dialog interface (range, value, label, cancelled?) over a progress
// sheet, for loops that run on the GUI thread. setValue and wasCanceled process pending
// events once so the sheet animates and its cancel button works. The sheet is finished
// exactly once: by the first finishing call or by the destructor. The widget given to the
// constructor only chooses the sheet's host window; the adapter has no parent.
class SheetProgress : public QObject
{
    Q_OBJECT

public:
    SheetProgress(QWidget* parent, const QString& label, int minimum, int maximum,
                  ProgressSheet::Icon icon = ProgressSheet::Document,
                  ProgressSheet::Density density = ProgressSheet::Regular);
    ~SheetProgress() override;

    void setRange(int minimum, int maximum);
    void setValue(int value);
    void setLabelText(const QString& text);
    bool wasCanceled() const;

    void setTitle(const QString& text);
    void setSubtitle(const QString& text);
    void setCancellable(bool on);
    // One step per name (weight 1); the value then selects the current step.
    void setItemNames(const QList<QString>& names, const QList<QString>& details);

    void finish();
    void finishQuiet();
    void abort();
    void finishError(const QString& title, const QString& message, const QString& detail);

    ProgressSheet* sheet() const { return m_sheet.data(); }
    int value() const { return m_value; }

signals:
    void canceled();

private:
    void sync();
    bool claimFinish();

    QPointer<ProgressSheet> m_sheet;
    QString m_label;
    QString m_labelText;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
    bool m_itemMode = false;
    bool m_finished = false;
};

} // namespace Corva
