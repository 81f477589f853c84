#pragma once

#include <QPointer>

#include <functional>

class QDialog;

namespace Corva::Ui {

// Runs a modal dialog and returns its result. Every modal card and input dialog of
// this library goes through it, so tests can answer a dialog without a nested
// exec() loop. Empty (the default): QDialog::exec.
using DialogRunner = std::function<int(QDialog&)>;
DialogRunner& dialogRunnerRef();
int runDialog(QDialog& dialog);
// For a dialog with a parent: the parent may be deleted while the dialog waits (a window
// with delete-on-close, a document closed by a timer or the control endpoint), and Qt then
// deletes the dialog with it. The caller creates the dialog on the heap, holds it by this
// guarded pointer and deletes it afterwards only when it still exists. A dialog that
// disappeared counts as rejected.
int runGuardedDialog(const QPointer<QDialog>& dialog);

} // namespace Corva::Ui
