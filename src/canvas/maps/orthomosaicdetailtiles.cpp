#include "canvas/maps/orthomosaicdetailtiles.h"

#include "canvas/maps/rastersourcepath.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace Corva {

bool orthomosaicDrawable(const OrthomosaicRenderData& l)
{
    return l.is_visible && !l.image.isNull() && l.footprint.size() == 4 && l.extent.width() > 0.0
        && l.extent.height() > 0.0;
}

bool OrthomosaicDetailTiles::updateSignatures(const QList<OrthomosaicRenderData>& layers, RasterTileServer* server)
{
    QHash<QString, QByteArray> next;
    for (const OrthomosaicRenderData& l : layers) {
        if (!orthomosaicDrawable(l) || l.manual_placement)
            continue;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << l.source_path << l.footprint << l.extent << qint64(l.image.cacheKey());
        next.insert(l.id, bytes);
    }
    if (next == m_signatures)
        return false;
    const QList<QString> tileIds = m_tiles.keys();
    for (const QString& id : tileIds)
        if (m_signatures.value(id) != next.value(id))
            drop(id, server);
    const QList<QString> failureIds = m_failures.keys();
    for (const QString& id : failureIds)
        if (m_signatures.value(id) != next.value(id))
            m_failures.remove(id);
    m_signatures = next;
    m_lastRequested.scale = -1.0;
    return true;
}

OrthomosaicDetailTiles::Schedule OrthomosaicDetailTiles::schedule(const RasterDetailView& now, bool haveLayers,
                                                                  RasterTileServer* server, QObject* receiver)
{
    if (!haveLayers || !server)
        return Schedule::Nothing;
    if (!m_serverChecked) {
        m_serverChecked = true;
        m_serverAvailable = server->isAvailable();
    }
    if (!m_serverAvailable || now == m_lastRequested)
        return Schedule::Nothing;
    if (now == m_lastScheduled)
        return Schedule::RestartTimer;
    invalidate(server, receiver, false);
    m_lastScheduled = now;
    return Schedule::StartTimer;
}

void OrthomosaicDetailTiles::request(const QList<OrthomosaicRenderData>& layers, const CanvasViewTransform& view,
                                     const CoordSystemParams& system, RasterTileServer* server, QObject* receiver,
                                     int priority, QStringList* refused)
{
    if (layers.isEmpty() || !server || !m_serverAvailable || !system.isValid() || system.isLocal())
        return;
    const RasterDetailView now = RasterDetailView::of(view);
    if (m_lastRequested.scale >= 0.0 && !(now == m_lastRequested))
        invalidate(server, receiver, false);
    m_lastRequested = now;
    m_retryPending = false;

    const QPointF a = view.screenToWorld(QPointF(0, 0));
    const QPointF b = view.screenToWorld(QPointF(view.size().width(), view.size().height()));
    QRectF visible = QRectF(a, b).normalized();
    if (visible.isEmpty())
        return;
    visible.adjust(-0.15 * visible.width(), -0.15 * visible.height(), 0.15 * visible.width(), 0.15 * visible.height());
    const double scale = view.scale();

    for (const OrthomosaicRenderData& l : layers) {
        if (!orthomosaicDrawable(l) || l.source_path.trimmed().isEmpty() || l.manual_placement) {
            drop(l.id, server);
            continue;
        }
        const QRectF area = visible.intersected(l.extent);
        const double previewDensity = l.image.width() / l.extent.width() * 1.15;
        if (area.isEmpty() || previewDensity >= scale) {
            drop(l.id, server);
            continue;
        }
        const int width = static_cast<int>(std::clamp(std::round(scale * area.width()), 1.0, 4096.0));
        const int height = static_cast<int>(std::clamp(std::round(scale * area.height()), 1.0, 4096.0));
        const auto it = m_tiles.constFind(l.id);
        if (it != m_tiles.constEnd() && it->requestId != 0 && it->requestedWorldRect == area
            && it->requestedWidth == width && it->requestedHeight == height)
            continue;
        if (m_failures.value(l.id) > 2)
            continue;
        // The path comes from the project file: only an existing local file goes to the helper.
        const RasterSourcePathCheck path = checkLocalRasterSourcePath(l.source_path);
        if (!path.path) {
            if (refused)
                refused->append(path.message);
            drop(l.id, server);
            continue;
        }
        const quint64 id = server->requestTile(l.id, *path.path, system, area, width, height,
                                               QStringLiteral("bilinear"), receiver, priority);
        if (id == 0) {
            m_retryPending = true;
            continue;
        }
        RasterDetailTile& tile = m_tiles[l.id];
        tile.requestId = id;
        tile.pending = true;
        tile.requestedWorldRect = area;
        tile.requestedWidth = width;
        tile.requestedHeight = height;
    }
}

bool OrthomosaicDetailTiles::tileReady(const QString& layerId, quint64 requestId, const QImage& image,
                                       const QPolygonF& quad)
{
    const auto it = m_tiles.find(layerId);
    if (it == m_tiles.end() || it->requestId != requestId)
        return false;
    it->pending = false;
    it->image = image;
    it->worldQuad = quad;
    m_failures.remove(layerId);
    return true;
}

int OrthomosaicDetailTiles::tileFailed(const QString& layerId, quint64 requestId)
{
    const auto it = m_tiles.find(layerId);
    if (it == m_tiles.end() || it->requestId != requestId)
        return 0;
    it->requestId = 0;
    it->pending = false;
    const int before = m_failures.value(layerId);
    m_failures.insert(layerId, before + 1);
    return before <= 1 ? (before + 1) * 500 : 0;
}

void OrthomosaicDetailTiles::invalidate(RasterTileServer* server, QObject* receiver, bool dropTiles)
{
    if (server)
        server->cancelRequests(receiver, false);
    m_lastRequested.scale = -1.0;
    m_lastScheduled.scale = -1.0;
    m_failures.clear();
    m_retryPending = false;
    for (RasterDetailTile& tile : m_tiles) {
        if (tile.pending) {
            tile.requestId = 0;
            tile.pending = false;
        }
    }
    if (dropTiles)
        m_tiles.clear();
}

void OrthomosaicDetailTiles::drop(const QString& layerId, RasterTileServer* server)
{
    const auto it = m_tiles.find(layerId);
    if (it == m_tiles.end())
        return;
    if (it->pending && server)
        server->cancelRequest(it->requestId);
    m_tiles.erase(it);
}

} // namespace Corva
