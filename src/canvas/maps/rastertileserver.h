#pragma once

// What the canvas needs of the raster helper's tile server: sharper images (and elevation
// grids) of a part of a raster file, rendered by the helper program and delivered later by
// signal. A narrow interface, so that the canvas builds and is tested without the helper;
// tests use a fake that answers on timers.

#include "geo/coordsystemparams.h"

#include <QImage>
#include <QObject>
#include <QPolygonF>
#include <QRectF>
#include <QString>

namespace Corva {

class RasterTileServer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~RasterTileServer() override = default;

    // The helper program can be found.
    virtual bool isAvailable() const = 0;
    // Queues a region render; a non-zero request id, or 0 when refused (queue full among others).
    // A new request first cancels any queued request of the same receiver and layer.
    virtual quint64 requestTile(const QString& layerId, const QString& sourcePath, const CoordSystemParams& system,
                                const QRectF& worldRect, int width, int height, const QString& resampling,
                                QObject* receiver, int priority) = 0;
    virtual void cancelRequest(quint64 requestId) = 0;
    virtual void cancelRequests(QObject* receiver, bool elevation) = 0;

signals:
    void tileReady(const QString& layerId, quint64 requestId, const QImage& image, const QPolygonF& worldQuad);
    void tileFailed(const QString& layerId, quint64 requestId, const QString& message);
    void queueCapacityAvailable();
};

} // namespace Corva
