#pragma once

// The basemap and external map layer passes of the model canvas, as plain functions: the view
// request both hand to the tile renderer, the settings record of each, the conversion of an
// external map layer into a tile provider, and the choice and order of the layers drawn.

#include "canvas/canvasviewtransform.h"
#include "canvas/maps/basemaplayerrenderer.h"
#include "model/maps/externalmaplayer.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Corva {

BasemapViewRequest basemapViewRequest(const CanvasViewTransform& view);

BasemapSettings basemapPassSettings(bool shown, const QString& provider, double opacity);
BasemapSettings externalLayerPassSettings(const ExternalMapLayer& layer);

TileProvider tileProviderFromExternalMapLayer(const ExternalMapLayer& layer);

// The layers of the list that the pass draws, in drawing order: visible, with an address, not
// a WMS service without layer names, with an address the program may use (http or https; a
// local or private host only when approved), sorted by draw order and then by name. The
// Spanish reasons for layers refused for their address go to `refused` when given.
QList<int> externalMapLayersToDraw(const QList<ExternalMapLayer>& layers, const QSet<QString>& approvedHosts,
                                   QStringList* refused = nullptr);

} // namespace Corva
