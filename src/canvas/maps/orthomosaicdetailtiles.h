#pragma once

// Sharper images of orthomosaics for the visible part of the view, requested from the raster
// tile server once the view has been still for a moment and drawn over the in-memory preview
// when they arrive. This class holds the per-layer tiles and decides what to request, what to
// cancel, which replies to accept (stale replies are recognised by request id) and when to
// retry; the canvas owns the timer and the repaints.
//
// A view is (scale, pan, widget size); views compare with an exact scale, Qt's fuzzy point
// equality for the pan and equal sizes.

#include "canvas/canvasviewtransform.h"
#include "canvas/maps/rastertileserver.h"
#include "model/maps/orthomosaicrenderdata.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

namespace Corva {

struct RasterDetailView
{
    double scale = -1.0;
    QPointF pan;
    QSizeF size{-1.0, -1.0};

    static RasterDetailView of(const CanvasViewTransform& view) { return {view.scale(), view.pan(), view.size()}; }
    bool operator==(const RasterDetailView& o) const { return scale == o.scale && pan == o.pan && size == o.size; }
};

struct RasterDetailTile
{
    QImage image;
    QPolygonF worldQuad;
    quint64 requestId = 0;
    bool pending = false;
    QRectF requestedWorldRect;
    int requestedWidth = 0;
    int requestedHeight = 0;
};

// A layer the pass can draw: visible, with a preview, a 4-point quad and positive bounds.
bool orthomosaicDrawable(const OrthomosaicRenderData& layer);

class OrthomosaicDetailTiles
{
public:
    enum class Schedule { Nothing, RestartTimer, StartTimer };

    // Signatures of the layers' content (file, quad, bounds, preview); the tiles and failure
    // counts of layers whose content changed are dropped. True when anything changed.
    bool updateSignatures(const QList<OrthomosaicRenderData>& layers, RasterTileServer* server);
    // End of every pass: whether to (re)start the debounce timer.
    Schedule schedule(const RasterDetailView& now, bool haveLayers, RasterTileServer* server, QObject* receiver);
    // Timer timeout: sends the requests the view needs. Paths that may not be handed on are
    // reported (Spanish) in `refused`.
    void request(const QList<OrthomosaicRenderData>& layers, const CanvasViewTransform& view,
                 const CoordSystemParams& system, RasterTileServer* server, QObject* receiver, int priority,
                 QStringList* refused = nullptr);
    // True when the reply was accepted (the scene must be repainted).
    bool tileReady(const QString& layerId, quint64 requestId, const QImage& image, const QPolygonF& quad);
    // The delay before the next try in milliseconds (500, then 1000), or 0 for none.
    int tileFailed(const QString& layerId, quint64 requestId);
    // Cancels every request; drops the tiles too when asked.
    void invalidate(RasterTileServer* server, QObject* receiver, bool dropTiles);

    const QHash<QString, RasterDetailTile>& tiles() const { return m_tiles; }
    int failureCount(const QString& layerId) const { return m_failures.value(layerId); }
    bool retryPending() const { return m_retryPending; }
    bool serverAvailable() const { return m_serverAvailable; }

private:
    void drop(const QString& layerId, RasterTileServer* server);

    QHash<QString, RasterDetailTile> m_tiles;
    QHash<QString, QByteArray> m_signatures;
    QHash<QString, int> m_failures;
    bool m_retryPending = false;
    RasterDetailView m_lastRequested;
    RasterDetailView m_lastScheduled;
    bool m_serverChecked = false;
    bool m_serverAvailable = false;
};

} // namespace Corva
