#pragma once

#include <QString>

namespace Corva {

// The body of the "Acerca de Corvantis Pro" card (rich text) for an application version.
QString aboutCardHtml(const QString& version);

// What "Copiar informe" puts on the clipboard: the heading line, the summary, an empty line
// and the detailed text.
QString systemDiagnosticsReport(const QString& summary, const QString& detail);

// The runtime summary line and the detailed text of this process.
QString runtimeSummaryLine();
QString runtimeDetailText();

} // namespace Corva
