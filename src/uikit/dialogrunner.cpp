#include "uikit/dialogrunner.h"

#include <QDialog>

namespace Corva::Ui {

DialogRunner& dialogRunnerRef()
{
    static DialogRunner runner;
    return runner;
}

int runDialog(QDialog& dialog)
{
    const DialogRunner& runner = dialogRunnerRef();
    if (runner)
        return runner(dialog);
    return dialog.exec();
}

int runGuardedDialog(const QPointer<QDialog>& dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    const int result = runDialog(*dialog);
    return dialog ? result : int(QDialog::Rejected);
}

} // namespace Corva::Ui
