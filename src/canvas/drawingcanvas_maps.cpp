#include "canvas/drawingcanvas.h"

#include "canvas/maps/externalmaplayerpass.h"
#include "canvas/maps/mapserviceaddress.h"
#include "geo/coordinatetransformer.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Corva;

void DrawingCanvas::setAiAnalysisArea(const QRectF& area)
{
    const std::optional<QRectF> r = normalizedAiAnalysisArea(area);
    if (!r)
        return;
    m_aiAnalysisArea = *r;
    requestOverlayRefresh();
}

void DrawingCanvas::clearAiAnalysisArea()
{
    if (m_aiAnalysisArea.width() == 0.0 && m_aiAnalysisArea.height() == 0.0)
        return;
    m_aiAnalysisArea = QRectF();
    requestOverlayRefresh();
}

void DrawingCanvas::setTerrainContourArea(const QPolygonF& area)
{
    if (storeTerrainContourArea(m_terrainContourArea, area))
        requestOverlayRefresh();
}

void DrawingCanvas::clearTerrainContourArea()
{
    if (m_terrainContourArea.isEmpty())
        return;
    m_terrainContourArea.clear();
    requestOverlayRefresh();
}

void DrawingCanvas::setGnssLiveMarker(const QPointF& position, double accuracy, bool rtkFixed)
{
    if (m_gnss.set(position, accuracy, rtkFixed))
        requestOverlayRefresh();
}

void DrawingCanvas::clearGnssLiveMarker()
{
    if (m_gnss.hide())
        requestOverlayRefresh();
}

void DrawingCanvas::setGnssLiveTrailEnabled(bool on)
{
    if (m_gnss.setTrailEnabled(on))
        requestOverlayRefresh();
}

void DrawingCanvas::clearGnssLiveTrail()
{
    if (m_gnss.clearTrail())
        requestOverlayRefresh();
}

bool DrawingCanvas::gnssFollowRecenter(const QPointF& position)
{
    syncViewSize();
    const std::optional<double> scale = gnssFollowScale(m_view, position);
    if (!scale)
        return false;
    // Puts the position on the widget centre and keeps the view over the next resize.
    m_view.setViewState(position, *scale);
    update();
    return true;
}

void DrawingCanvas::setShowSatelliteMap(bool on)
{
    const bool turnedOn = on && !m_showSatelliteMap;
    m_showSatelliteMap = on;
    if (turnedOn)
        applyEmptyPeruBasemapHomeView();
    update();
}

void DrawingCanvas::setSatelliteProvider(const QString& provider)
{
    m_satelliteProvider = basemapProviderKey(m_satelliteProvider, provider);
    if (!m_basemapRenderer)
        return;
    m_basemapRenderer->setProvider(m_satelliteProvider);
    update();
}

void DrawingCanvas::setProjectCoordinateSystem(const CoordSystemParams& params)
{
    if (coordinateSystemChanged(m_projectCrs, params)) {
        invalidateRasterDetailRequests(false, true);
        invalidateRasterDetailRequests(true, true);
        invalidateSceneImage();
    }
    // The administrative highlight is in the old grid's coordinates.
    const int oldCode = m_projectCrsValid ? m_projectCrs.epsgCode() : 0;
    const int newCode = params.isValid() ? params.epsgCode() : 0;
    if (!m_peruHighlight.polygons.isEmpty() && oldCode != newCode) {
        m_peruHighlight = MapHighlight();
        requestOverlayRefresh();
    }
    m_projectCrs = params;
    m_projectCrsValid = params.isValid();
    update();
}

void DrawingCanvas::setGeoReference(const GeographicReference& reference)
{
    setProjectCoordinateSystem(coordSystemParamsFor(reference));
}

bool DrawingCanvas::shouldApplyEmptyPeruBasemapHomeView() const
{
    return Corva::shouldApplyEmptyPeruBasemapHomeView(m_projectCrs, m_projectCrsValid, hasRenderableData());
}

bool DrawingCanvas::applyEmptyPeruBasemapHomeView()
{
    if (!shouldApplyEmptyPeruBasemapHomeView())
        return false;
    syncViewSize();
    const std::optional<BasemapHomeView> home = emptyPeruBasemapHomeView(m_projectCrs, QSizeF(width(), height()));
    if (!home)
        return false;
    m_view.setViewState(home->centre, home->scale);
    m_view.clearViewStateRestored();
    return true;
}

void DrawingCanvas::setCad3DModeEnabled(bool on)
{
    if (m_cad3DModeEnabled == on)
        return;
    m_cad3DModeEnabled = on;
    update();
}

void DrawingCanvas::setSelectionGestureMode(SelectionGestureMode mode)
{
    if (m_selectionGestureMode == mode)
        return;
    m_selectionGestureMode = mode;
    update();
}

// --- Basemap and external map layers ---

void DrawingCanvas::setBasemapLayerRenderer(BasemapLayerRenderer* renderer)
{
    QObject::disconnect(m_tileLoadedConnection);
    m_basemapRenderer = renderer;
    if (!renderer)
        return;
    renderer->setProvider(m_satelliteProvider);
    // A burst of tiles costs one scene rebuild, 80 ms after the last tile.
    m_tileLoadedConnection = connect(renderer, &BasemapLayerRenderer::tileLoaded, this, [this] {
        if (m_tileRefreshTimer) {
            m_tileRefreshTimer->start();
        } else {
            invalidateSceneImage();
            update();
        }
    });
}

void DrawingCanvas::setSatelliteOpacity(double opacity)
{
    m_satelliteOpacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : m_satelliteOpacity;
    update();
}

void DrawingCanvas::setExternalMapLayers(const QList<ExternalMapLayer>* layers)
{
    m_externalMapLayers = layers;
    m_refusedMapServiceMessages.clear();
    if (layers && m_basemapRenderer) {
        // Only addresses the program may contact become providers; the others are reported.
        for (const ExternalMapLayer& layer : *layers) {
            const MapServiceAddressCheck check = checkMapServiceAddress(layer.url, m_approvedMapServiceHosts);
            if (check.allowed)
                m_basemapRenderer->registerUserProvider(tileProviderFromExternalMapLayer(layer));
            else if (!layer.url.trimmed().isEmpty())
                m_refusedMapServiceMessages.append(check.message);
        }
    }
    invalidateSceneImage();
    update();
}

void DrawingCanvas::setApprovedMapServiceHosts(const QSet<QString>& hosts)
{
    m_approvedMapServiceHosts.clear();
    for (const QString& host : hosts)
        m_approvedMapServiceHosts.insert(host.trimmed().toLower());
    setExternalMapLayers(m_externalMapLayers);
}

bool DrawingCanvas::basemapDrawable() const
{
    return m_showSatelliteMap && m_basemapRenderer && m_projectCrsValid;
}

void DrawingCanvas::drawSatelliteTiles(QPainter& painter)
{
    if (!m_basemapRenderer || !m_projectCrsValid)
        return;
    m_basemapRenderer->render(painter, m_projectCrs,
                              basemapPassSettings(m_showSatelliteMap, m_satelliteProvider, m_satelliteOpacity),
                              basemapViewRequest(m_view), 0, true);
}

void DrawingCanvas::drawExternalMapLayers(QPainter& painter)
{
    if (!m_basemapRenderer || !m_projectCrsValid || !m_externalMapLayers || m_externalMapLayers->isEmpty())
        return;
    const QList<int> order = externalMapLayersToDraw(*m_externalMapLayers, m_approvedMapServiceHosts);
    if (order.isEmpty())
        return;
    for (int i : order)  // edits of a layer take effect on the next paint
        m_basemapRenderer->registerUserProvider(tileProviderFromExternalMapLayer(m_externalMapLayers->at(i)));
    const BasemapViewRequest request = basemapViewRequest(m_view);
    for (int i : order)
        m_basemapRenderer->render(painter, m_projectCrs, externalLayerPassSettings(m_externalMapLayers->at(i)),
                                  request, 0, false);
}

// --- Map highlights and live overlays ---

void DrawingCanvas::setPeruAdminAreaHighlight(const QList<QPolygonF>& polygons, const QString& caption)
{
    m_peruHighlight.polygons = polygons;
    m_peruHighlight.caption = caption.trimmed();
    requestOverlayRefresh();
}

void DrawingCanvas::clearPeruAdminAreaHighlight()
{
    if (m_peruHighlight.polygons.isEmpty() && m_peruHighlight.caption.isEmpty())
        return;
    m_peruHighlight = MapHighlight();
    requestOverlayRefresh();
}

void DrawingCanvas::setExternalMapSelectionHighlight(const QList<QPolygonF>& polygons, const QColor& color,
                                                     const QString& caption)
{
    m_externalSelection.polygons = polygons;
    m_externalSelection.color = color.isValid() ? color : QColor(0, 190, 255);
    m_externalSelection.caption = caption.trimmed();
    update();
}

void DrawingCanvas::clearExternalMapSelectionHighlight()
{
    if (m_externalSelection.polygons.isEmpty() && m_externalSelection.caption.isEmpty())
        return;
    m_externalSelection = MapHighlight();
    update();
}

void DrawingCanvas::drawMapHighlightOverlays(QPainter& painter)
{
    syncViewSize();
    if (m_showSatelliteMap)
        paintPeruAdminAreaHighlight(painter, m_view, m_peruHighlight);
    paintExternalMapSelectionHighlight(painter, m_view, m_externalSelection);
}

void DrawingCanvas::drawMapLiveOverlays(QPainter& painter)
{
    syncViewSize();
    paintAiAnalysisArea(painter, m_view, m_aiAnalysisArea);
    drawTerrainContourAreaOverlay(painter);
    paintGnssLive(painter, m_view, m_gnss);
}
