#pragma once

#include "uikit/busytaskinfo.h"

#include <QString>

#include <functional>

class QWidget;

namespace Corva {

class ProgressSheet;

// Runs `task` on the global thread pool while the GUI thread keeps the event loop
// turning behind a progress sheet (a compact sheet of its own, or a nested step of the
// sheet already up). Returns true when the task returned normally (or was empty),
// false when it threw. Off the GUI thread, or without an application, the task runs
// inline. The task must not touch widgets.
bool runTaskWithBusyDialog(QWidget* host, const BusyTaskInfo& info,
                           const std::function<void()>& task);

// With `showSheet`, the title (or "Procesando") is shown; without it, nothing is shown
// whatever the title.
bool runTaskWithBusyDialog(QWidget* host, const QString& title, const std::function<void()>& task,
                           bool showSheet);

// The action line made from a task title: trailing dots, ellipses and a closing
// "por favor espere" are removed; an empty result reads "Procesando".
QString sheetAction(const QString& text);

// The action line followed by " · " and the file name when a file is given.
QString nestedDetail(const QString& title, const QString& filePath);

// A new, not yet begun compact sheet whose icon follows the file's suffix or the
// title's wording.
ProgressSheet* createCompactSheet(QWidget* host, const QString& title, const QString& filePath,
                                  bool cancellable);

} // namespace Corva
