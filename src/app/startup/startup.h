#pragma once

#include <functional>
#include <memory>

class QMainWindow;

namespace Corva {

inline constexpr const char* kApplicationName = "Corvantis Pro";
inline constexpr const char* kApplicationVersion = "1.4.4";
inline constexpr const char* kOrganizationName = "Corvantis";

// Builds the program's main window. The window is a QMainWindow with an invokable
// openFile(QString) and a bool property "startMaximized"; it reveals itself on the first turn of
// the event loop.
using MainWindowFactory = std::function<std::unique_ptr<QMainWindow>()>;

// The whole program: prepares the process in its fixed order, builds the main window with
// makeWindow and runs the event loop until it closes. Returns the loop's exit code.
int runCorvantis(int argc, char** argv, const MainWindowFactory& makeWindow);

} // namespace Corva
