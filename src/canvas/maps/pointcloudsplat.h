#pragma once

// The top view of point clouds: every visible cloud splatted into one image of the widget's
// size, the highest point of a cloud winning each pixel, within a per-frame point budget. When
// a cloud has more candidates than the budget a stable, seeded subsample is drawn, so the same
// points show frame after frame and a pan does not shimmer.

#include "model/maps/pointcloudrenderdata.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <cstdint>

namespace Corva {

// Points per cloud and frame for a widget of `pixels` logical pixels (at least 1).
std::int64_t pointCloudInteractiveBudget(std::int64_t pixels);
std::int64_t pointCloudFullBudget(std::int64_t pixels);
// The 32-bit mixer of the subsample.
std::uint32_t pointCloudMix(std::uint32_t x);

struct PointCloudSplatView
{
    QSize size;          // logical pixels
    double scale = 1.0;  // pixels per world unit
    QPointF pan;
    bool fullQuality = true;
};

struct PointCloudSplatStats
{
    QList<std::int64_t> drawnPerCloud;  // points written, clouds in drawing order
};

// Premultiplied ARGB32 of the view's size, transparent where no point falls.
QImage splatPointClouds(const QList<PointCloudRenderData>& clouds, const PointCloudSplatView& view,
                        PointCloudSplatStats* stats = nullptr);

} // namespace Corva
