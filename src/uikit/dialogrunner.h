#pragma once

#include <functional>

class QDialog;

namespace Corva::Ui {

// Runs a modal dialog and returns its result. Every modal card and input dialog of
// this library goes through it, so tests can answer a dialog without a nested
// exec() loop. Empty (the default): QDialog::exec.
using DialogRunner = std::function<int(QDialog&)>;
DialogRunner& dialogRunnerRef();
int runDialog(QDialog& dialog);

} // namespace Corva::Ui
