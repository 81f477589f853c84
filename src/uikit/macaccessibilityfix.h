#pragma once

namespace Corva::Ui {

// Protects accessibility elements owned by tables, or managed by their parent, in Qt's
// Cocoa platform plug-in of Qt 6.11. Returns 0 when the fix does not apply (another
// platform or Qt version), 1 when it is installed (now or earlier), 2 when it could not
// be installed (no application object, called off the GUI thread, or the private class
// does not have the expected layout). Only the Cocoa build of Qt 6.11 has anything to
// replace; everywhere else the call changes nothing.
int installMacAccessibilityOwnershipFix();

} // namespace Corva::Ui
