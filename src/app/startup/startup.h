#pragma once

namespace Corva {

inline constexpr const char* kApplicationName = "Corvantis Pro";
inline constexpr const char* kApplicationVersion = "1.4.4";
inline constexpr const char* kOrganizationName = "Corvantis";

// The whole program: prepares the process in its fixed order, builds the main window and
// runs the event loop until it closes. Returns the loop's exit code.
int runCorvantis(int argc, char** argv);

} // namespace Corva
