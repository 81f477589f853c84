#include "canvas/drawingcanvas.h"

#include "canvas/maps/worldquadimage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QTransform>

#include <algorithm>

using namespace Corva;


void DrawingCanvas::setRasterTileServer(RasterTileServer* server)
{
    for (const QMetaObject::Connection& c : std::as_const(m_rasterTileServerConnections))
        QObject::disconnect(c);
    m_rasterTileServerConnections.clear();
    if (m_rasterTileServer)
        invalidateRasterDetailRequests(false, true);
    m_rasterTileServer = server;
    m_orthoDetail = OrthomosaicDetailTiles();
    connect(m_orthoDetailTimer, &QTimer::timeout, this, &DrawingCanvas::requestOrthomosaicDetailTiles,
            Qt::UniqueConnection);
    if (!server)
        return;
    m_rasterTileServerConnections << connect(server, &RasterTileServer::tileReady, this,
                                             &DrawingCanvas::onOrthomosaicTileReady)
                                  << connect(server, &RasterTileServer::tileFailed, this,
                                             &DrawingCanvas::onRasterDetailFailed)
                                  << connect(server, &RasterTileServer::queueCapacityAvailable, this, [this] {
                                         if (m_orthoDetail.retryPending() && !m_orthoDetailTimer->isActive())
                                             m_orthoDetailTimer->start(0);
                                     });
}

void DrawingCanvas::setOrthomosaics(const QList<OrthomosaicRenderData>* layers)
{
    m_orthomosaics = layers;
    if (layers)
        m_orthoDetail.updateSignatures(*layers, m_rasterTileServer);
    else
        m_orthoDetail.updateSignatures({}, m_rasterTileServer);
    invalidateSceneImage();
    update();
}

void DrawingCanvas::drawOrthomosaics(QPainter& painter)
{
    if (!m_orthomosaics || m_orthomosaics->isEmpty())
        return;
    for (const OrthomosaicRenderData* layer : mapLayerDrawOrder(*m_orthomosaics)) {
        if (!orthomosaicDrawable(*layer))
            continue;
        drawImageOnWorldQuad(painter, layer->image, layer->footprint, layer->opacity, m_view);
        const auto tile = m_orthoDetail.tiles().constFind(layer->id);
        if (tile != m_orthoDetail.tiles().constEnd())
            drawImageOnWorldQuad(painter, tile->image, tile->worldQuad, layer->opacity, m_view);
    }
    scheduleOrthomosaicDetail();
}

void DrawingCanvas::scheduleOrthomosaicDetail()
{
    const bool haveLayers = m_orthomosaics && !m_orthomosaics->isEmpty();
    switch (m_orthoDetail.schedule(RasterDetailView::of(m_view), haveLayers, m_rasterTileServer, this)) {
    case OrthomosaicDetailTiles::Schedule::Nothing:
        return;
    case OrthomosaicDetailTiles::Schedule::RestartTimer:
    case OrthomosaicDetailTiles::Schedule::StartTimer:
        m_orthoDetailTimer->start(180);
        return;
    }
}

void DrawingCanvas::requestOrthomosaicDetailTiles()
{
    if (!m_orthomosaics)
        return;
    const QWidget* window = this->window();
    const int priority = window && window->isActiveWindow() ? 1 : 0;
    m_refusedRasterPaths.clear();
    m_orthoDetail.request(*m_orthomosaics, m_view, m_projectCrs, m_rasterTileServer, this, priority,
                          &m_refusedRasterPaths);
}

void DrawingCanvas::onOrthomosaicTileReady(const QString& layerId, quint64 requestId, const QImage& image,
                                           const QPolygonF& quad)
{
    if (!m_orthoDetail.tileReady(layerId, requestId, image, quad))
        return;
    invalidateSceneImage();
    update();
}

void DrawingCanvas::onRasterDetailFailed(const QString& layerId, quint64 requestId, const QString&)
{
    const int delay = m_orthoDetail.tileFailed(layerId, requestId);
    if (delay > 0)
        m_orthoDetailTimer->start(delay);
}

void DrawingCanvas::invalidateRasterDetailRequests(bool terrain, bool dropTiles)
{
    // Terrain rasters have no detail tiles yet.
    if (terrain)
        return;
    m_orthoDetail.invalidate(m_rasterTileServer, this, dropTiles);
    m_orthoDetailTimer->stop();
}
