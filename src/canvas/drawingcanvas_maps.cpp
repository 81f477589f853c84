#include "canvas/drawingcanvas.h"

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
}

void DrawingCanvas::setProjectCoordinateSystem(const CoordSystemParams& params)
{
    if (coordinateSystemChanged(m_projectCrs, params))
        invalidateSceneImage();
    m_projectCrs = params;
    m_projectCrsValid = params.isValid();
    update();
}

void DrawingCanvas::setGeoReference(const GeographicReference& reference)
{
    setProjectCoordinateSystem(coordinateSystemFromReference(reference));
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
