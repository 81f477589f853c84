#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class QTranslator;

namespace Corva {

// "opengl" when the value, trimmed and lower-cased, is "opengl"; "auto" for anything else,
// "software-opengl" included.
QString normalizedCanvasBackend(QString value);

// The canvas back-end asked for at start-up, before the application object and the
// configuration exist: CORVANTIS_CANVAS_BACKEND when it says opengl, else the
// "canvas_render_backend" key of the local configuration file found from the program path.
QString requestedCanvasBackend(int argc, const char* const* argv);

// The folders searched for "corvantis_<language>.qm", first match wins: the program's
// "translations", the "Resources/translations" next to the program folder, and the working
// folder's "translations"; duplicates dropped.
QStringList translationDirectories(const QString& applicationDir, const QString& workingDir);

// Loads and installs the translation for `language` (only "en", exactly). True when one was
// installed.
bool installTranslation(const QString& language, QTranslator& translator);

// The first of the preferred interface families among `available` (ignoring case), else
// `currentFamily` trimmed, else "Arial".
QString interfaceFontFamily(const QStringList& available, const QString& currentFamily);
QFont interfaceFont();

// The main window's first geometry: 96 % of the available area within 900 × 640 and
// 1400 × 900, centred; maximised on a compact screen or an area under 1400 × 900.
struct InitialGeometry
{
    QRect geometry;
    bool startMaximized = false;
};
InitialGeometry initialWindowGeometry(const std::optional<QRect>& availableArea, bool compact);

} // namespace Corva
