#pragma once

// What the canvas needs of the tile subsystem (tile manager and basemap overlay renderer): a
// narrow interface, so that the canvas builds and is tested without it. The tile subsystem
// implements it; tests use a fake that answers on timers. All drawing happens inside `render`,
// on the painter handed over; tiles that are not yet cached are asked for and announced later
// with `tileLoaded`.

#include "geo/coordsystemparams.h"
#include "model/maps/basemapsettings.h"
#include "model/maps/tileprovider.h"

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

namespace Corva {

struct BasemapViewRequest
{
    QRectF target;  // pixels; width and height positive
    double worldMinX = 0.0;
    double worldMaxX = 0.0;
    double worldMinY = 0.0;
    double worldMaxY = 0.0;
    double worldUnitsPerPixel = 1.0;
    int tileCap = 0;             // 0: the renderer's default
    int mapImageWaitMs = 12000;  // blocking quality mode only
    std::function<QPointF(double, double)> worldToScreen;
};

class BasemapLayerRenderer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~BasemapLayerRenderer() override = default;

    // Adds or replaces a user provider by key.
    virtual void registerUserProvider(const TileProvider& provider) = 0;
    virtual void setProvider(const QString& key) = 0;
    // quality 0: interactive, never waits.
    virtual void render(QPainter& painter, const CoordSystemParams& system, const BasemapSettings& settings,
                        const BasemapViewRequest& request, int quality, bool drawAttribution) = 0;

signals:
    void tileLoaded();
};

} // namespace Corva
