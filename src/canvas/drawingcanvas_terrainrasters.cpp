#include "canvas/drawingcanvas.h"

#include "canvas/maps/worldquadimage.h"
#include "model/maps/terrain/terrainrasterrenderdata.h"

#include <QDebug>
#include <QPainter>

using namespace Corva;

void DrawingCanvas::setTerrainRasters(const QList<TerrainRasterRenderData>* rasters)
{
    m_terrainRasters = rasters;
    invalidateSceneImage();
    update();
}

void DrawingCanvas::drawTerrainRasters(QPainter& painter)
{
    static const bool trace = qEnvironmentVariableIsSet("CORVANTIS_TRACE_RASTERS");
    static int passes = 0;
    const bool traceNow = trace && (++passes % 30) == 1;
    if (!m_terrainRasters || m_terrainRasters->isEmpty()) {
        if (traceNow)
            qDebug().noquote() << QStringLiteral("[drawTerrainRasters] sin rasters (ptr=%1)")
                                      .arg(m_terrainRasters ? QStringLiteral("lista vacía") : QStringLiteral("nulo"));
        return;
    }
    if (traceNow)
        qDebug().noquote() << QStringLiteral("[drawTerrainRasters] N=%1").arg(m_terrainRasters->size());
    for (const TerrainRasterRenderData* layer : mapLayerDrawOrder(*m_terrainRasters)) {
        const bool drawable = layer->is_visible && layer->isLoaded();
        if (traceNow)
            qDebug().noquote() << QStringLiteral("  %1 %2 visible=%3 cargado=%4 opacidad=%5 preview=%6")
                                      .arg(drawable ? QStringLiteral("DRAW:") : QStringLiteral("skip:"), layer->id)
                                      .arg(layer->is_visible)
                                      .arg(layer->isLoaded())
                                      .arg(layer->opacity)
                                      .arg(!layer->image.isNull());
        if (!drawable)
            continue;
        if (!drawImageOnWorldQuad(painter, layer->image, layer->footprint, layer->opacity, m_view) && traceNow)
            qDebug().noquote() << QStringLiteral("  quadToQuad falló");
    }
}
