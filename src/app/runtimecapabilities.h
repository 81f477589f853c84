#pragma once

#include <QString>

namespace Corva {

// What the program knows about its own runtime, for the capability report. Until the canvas
// reports its own OpenGL runtime, only the requested back-end is known.
class RuntimeCapabilities
{
public:
    // Trimmed and lower-cased; "opengl" and "software-opengl" are kept, anything else is
    // "auto". Called once by the program entry, before the application object exists.
    static void setRequestedCanvasBackend(const QString& backend);
    static QString requestedCanvasBackend();
    // The canvas line of the report while the canvas has not reported its runtime.
    static QString canvasDescription();
};

} // namespace Corva
