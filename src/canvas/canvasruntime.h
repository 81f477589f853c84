#pragma once

#include <QString>

namespace Corva {

// What the canvas learns about its OpenGL runtime at initialisation.
struct CanvasRuntimeInfo
{
    QString description;
    bool software = false;
    QString renderer;
    QString version;
};

// Software when the application asked for software OpenGL or the renderer (trimmed, any case)
// names llvmpipe, software or SwiftShader.
CanvasRuntimeInfo canvasRuntimeInfo(const QString& renderer, const QString& version,
                                    bool softwareAttribute);

// The canvas's optimisation switches, each on unless its CORVANTIS_DISABLE_ variable is set
// (only presence counts).
struct CanvasSwitches
{
    bool exactLabelSprites = true;
    bool softStrokeEnabled = true;
    bool baseStripCullEnabled = true;
    bool externalPaintReuseEnabled = true;
    bool parallelLayerComposeEnabled = true;
    bool overlayCommandPreviewEnabled = true;
    bool indexedCommandPickEnabled = true;
    bool snapIndexIncrementalEnabled = true;
    bool snapIndexReuseEnabled = true;
    static CanvasSwitches fromEnvironment();
};

} // namespace Corva
