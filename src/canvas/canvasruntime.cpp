#include "canvas/canvasruntime.h"

#include <QtGlobal>

namespace Corva {

CanvasRuntimeInfo canvasRuntimeInfo(const QString& renderer, const QString& version,
                                    bool softwareAttribute)
{
    CanvasRuntimeInfo info;
    info.renderer = renderer;
    info.version = version;
    const QString r = renderer.trimmed().toLower();
    info.software = softwareAttribute || r.contains(QLatin1String("llvmpipe"))
                    || r.contains(QLatin1String("software"))
                    || r.contains(QLatin1String("swiftshader"));
    info.description = info.software
                           ? QStringLiteral("QPainter sobre QOpenGLWidget (software OpenGL)")
                           : QStringLiteral("QPainter sobre QOpenGLWidget (OpenGL acelerado)");
    return info;
}

CanvasSwitches CanvasSwitches::fromEnvironment()
{
    auto on = [](const char* name) { return !qEnvironmentVariableIsSet(name); };
    CanvasSwitches s;
    s.exactLabelSprites = on("CORVANTIS_DISABLE_EXACT_LABEL_SPRITES");
    s.softStrokeEnabled = on("CORVANTIS_DISABLE_SOFT_STROKE");
    s.baseStripCullEnabled = on("CORVANTIS_DISABLE_BASE_STRIP_CULL");
    s.externalPaintReuseEnabled = on("CORVANTIS_DISABLE_EXTERNAL_PAINT_REUSE");
    s.parallelLayerComposeEnabled = on("CORVANTIS_DISABLE_PARALLEL_LAYER_COMPOSE");
    s.overlayCommandPreviewEnabled = on("CORVANTIS_DISABLE_OVERLAY_COMMAND_PREVIEW");
    s.indexedCommandPickEnabled = on("CORVANTIS_DISABLE_INDEXED_COMMAND_PICK");
    s.snapIndexIncrementalEnabled = on("CORVANTIS_DISABLE_SNAP_INDEX_INCREMENTAL");
    s.snapIndexReuseEnabled = on("CORVANTIS_DISABLE_SNAP_INDEX_REUSE");
    return s;
}

} // namespace Corva
