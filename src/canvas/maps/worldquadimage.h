#pragma once

// Drawing of raster layers (orthomosaics, terrain rasters) on the model canvas: an image
// stretched onto its world quadrilateral, and the order in which layers are drawn.

#include "canvas/canvasviewtransform.h"

#include <QCollator>
#include <QImage>
#include <QList>
#include <QPolygonF>

#include <algorithm>

class QPainter;

namespace Corva {

// The image on a world quadrilateral (corners top-left, top-right, bottom-right, bottom-left)
// through the projective transform between them, at the opacity clamped to [0, 1]. False (and
// nothing drawn) for a null image, a quad without 4 points or corners with no such transform.
bool drawImageOnWorldQuad(QPainter& painter, const QImage& image, const QPolygonF& quad, double opacity,
                          const CanvasViewTransform& view);

// Pointers to the layers by draw order, then by name in the locale's order (stable).
template <class Layer>
QList<const Layer*> mapLayerDrawOrder(const QList<Layer>& layers)
{
    QList<const Layer*> order;
    order.reserve(layers.size());
    for (const Layer& l : layers)
        order.append(&l);
    QCollator collator;
    std::stable_sort(order.begin(), order.end(), [&](const Layer* a, const Layer* b) {
        if (a->draw_order != b->draw_order)
            return a->draw_order < b->draw_order;
        return collator.compare(a->name, b->name) < 0;
    });
    return order;
}

} // namespace Corva
