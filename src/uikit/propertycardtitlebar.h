#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace Corva {

// The calling thread's settings-embed request: set by the settings window just before
// it builds an embedded page, consumed by the dialog dressing.
bool& settingsEmbedRequestFlag();

// Dresses a dialog as a rounded property card (badge with the named icon, title, the
// optional extra widget and a close button) and returns the content widget
// ("cxContent") for the caller's layout. With the settings-embed flag set, the flag is
// cleared and the dialog becomes a plain settings page instead. Null for a null dialog.
QWidget* applyPropertyCardTitleBar(QDialog* dialog, const QString& title, QWidget* extra,
                                   const char* iconName);

} // namespace Corva
