#include "canvas/drawingcanvas.h"

#include "canvas/entities/canvasthemecolors.h"

using namespace Corva;

void DrawingCanvas::setLayerDefinitions(const QList<LayerDef>* layers)
{
    m_layerLookup.setLayers(layers);
    update();
}

void DrawingCanvas::setSemanticLayerDefinitions(const QList<SemanticLayerState>* semantic)
{
    m_layerLookup.setSemanticLayers(semantic);
    update();
}

const LayerDef* DrawingCanvas::layerDefinition(const QString& name) const
{
    return m_layerLookup.layerDefinition(name);
}

const SemanticLayerState* DrawingCanvas::semanticLayerDefinition(const QString& host,
                                                                 const QString& semanticName) const
{
    return m_layerLookup.semanticLayerDefinition(host, semanticName);
}

CadLinetype DrawingCanvas::resolvedLayerLinetype(const QString& name) const
{
    return m_layerLookup.resolvedLayerLinetype(name);
}

double DrawingCanvas::resolvedLayerLinetypeScale(const QString& name) const
{
    return m_layerLookup.resolvedLayerLinetypeScale(name);
}

QPainterPath DrawingCanvas::buildScreenPathFromVertices(const QList<Vertex>& vertices, bool closed) const
{
    return Corva::buildScreenPathFromVertices(vertices, closed, m_view);
}

QPainterPath DrawingCanvas::buildClosedScreenPathFromWorldPoints(const QList<QPointF>& world) const
{
    return Corva::buildClosedScreenPathFromWorldPoints(world, m_view);
}

QRectF DrawingCanvas::curveScreenClip() const
{
    return Corva::curveScreenClip(QSizeF(width(), height()));
}

QPainterPath DrawingCanvas::preciseArcScreenPath(const QPointF& centre, double rx, double ry, double startDeg,
                                                 double endDeg, const QRectF& clip)
{
    return Corva::preciseArcScreenPath(centre, rx, ry, startDeg, endDeg, clip);
}

void DrawingCanvas::drawCadDashedVertexChain(QPainter& painter, const QList<Vertex>& vertices, bool closed,
                                             CadLinetype linetype, double linetypeScale, const QPen& pen,
                                             const CadInkColorFunction& color) const
{
    Corva::drawCadDashedVertexChain(painter, vertices, closed, linetype, linetypeScale, pen, color, m_view);
}

QJsonObject DrawingCanvas::dxfColorConfigForTheme(CanvasTheme theme)
{
    return canvasDxfColorConfigForTheme(theme == Dark);
}
