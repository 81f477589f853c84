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

} // namespace Corva::Ui
