#pragma once

#include <memory>

class QMainWindow;

namespace Corva {

inline constexpr const char* kApplicationName = "Corvantis Pro";
inline constexpr const char* kApplicationVersion = "1.4.4";
inline constexpr const char* kOrganizationName = "Corvantis";

// Sets the application name, version and organisation on the running QApplication.
void applyApplicationIdentity();

// The main window as it stands before any project is open: titled with the program's
// name and version, no content yet.
std::unique_ptr<QMainWindow> createMainWindow();

} // namespace Corva
