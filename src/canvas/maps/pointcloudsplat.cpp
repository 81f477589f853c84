#include "canvas/maps/pointcloudsplat.h"

#include "canvas/maps/worldquadimage.h"

#include <QColor>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Corva {

namespace {

// Turbo colour map (Mikhailov's polynomial fit), t in 0..1.
QRgb turbo(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const double r = 0.13572138 + t * (4.61539260 + t * (-42.66032258 + t * (132.13108234 + t * (-152.94239396 + t * 59.28637943))));
    const double g = 0.09140261 + t * (2.19418839 + t * (4.84296658 + t * (-14.18503333 + t * (4.27729857 + t * 2.82956604))));
    const double b = 0.10667330 + t * (12.64194608 + t * (-60.58204836 + t * (110.36276771 + t * (-89.90310912 + t * 27.34824973))));
    const auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return qRgb(byte(r), byte(g), byte(b));
}

std::uint32_t premultiplied(QRgb c, std::uint32_t a)
{
    const auto mul = [a](std::uint32_t ch) {
        const std::uint32_t x = ch * a;
        return (x + (x >> 8) + 128) >> 8;
    };
    return (a << 24) | (mul(qRed(c)) << 16) | (mul(qGreen(c)) << 8) | mul(qBlue(c));
}

int splatKind(double pointSize, bool full, double fill)
{
    if (!(pointSize >= 1.0))
        return 0;  // single pixels
    if (pointSize < 2.2)
        return full && fill < 0.7 ? 1 : 0;
    if (pointSize < 4.5)
        return 1;  // 3 × 3
    return 2;      // disc of radius 2
}

} // namespace

std::int64_t pointCloudInteractiveBudget(std::int64_t pixels)
{
    return std::clamp<std::int64_t>(std::max<std::int64_t>(pixels, 1) / 2, 120000, 650000);
}

std::int64_t pointCloudFullBudget(std::int64_t pixels)
{
    return std::clamp<std::int64_t>(3 * std::max<std::int64_t>(pixels, 1), 900000, 3200000);
}

std::uint32_t pointCloudMix(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

QImage splatPointClouds(const QList<PointCloudRenderData>& clouds, const PointCloudSplatView& view,
                        PointCloudSplatStats* stats)
{
    const int w = view.size.width(), h = view.size.height();
    if (clouds.isEmpty() || w <= 0 || h <= 0)
        return {};
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double scale = std::max(view.scale, 1e-6);
    const double ox = w / 2.0 + view.pan.x(), oy = h / 2.0 + view.pan.y();
    // The visible world rectangle grown by one pixel.
    const QRectF viewRect = QRectF(QPointF((0 - ox) / scale, (oy - h) / scale), QPointF((w - ox) / scale, oy / scale))
                                .normalized()
                                .adjusted(-1.0 / scale, -1.0 / scale, 1.0 / scale, 1.0 / scale);
    const std::int64_t pixels = std::max<std::int64_t>(std::int64_t(w) * h, 1);
    const std::int64_t budget = view.fullQuality ? pointCloudFullBudget(pixels) : pointCloudInteractiveBudget(pixels);
    std::vector<float> depth(static_cast<size_t>(w) * h);

    for (const PointCloudRenderData* cloud : mapLayerDrawOrder(clouds)) {
        const QRectF loaded = cloud->stats.extent;
        if (!cloud->is_visible || cloud->points.isEmpty() || !(loaded.width() >= 0.0 && loaded.height() >= 0.0)
            || cloud->stats.count <= 0)
            continue;
        const bool recordedUsable = cloud->max_x >= cloud->min_x && cloud->max_y >= cloud->min_y && cloud->point_count > 0;
        if (recordedUsable
            && !QRectF(QPointF(cloud->min_x, cloud->min_y), QPointF(cloud->max_x, cloud->max_y)).normalized().intersects(viewRect)
            && !viewRect.contains(QPointF(cloud->min_x, cloud->min_y)))
            continue;
        const qsizetype n = cloud->points.size();
        QList<int> tiles;
        std::int64_t candidates = n;
        const bool tiled = !cloud->render_index.isEmpty();
        if (tiled) {
            tiles = cloud->render_index.tilesForRect(viewRect);
            if (tiles.isEmpty())
                continue;
            candidates = 0;
            for (int t : tiles)
                candidates += cloud->render_index.tiles.at(t).size();
        }
        if (candidates == 0)
            continue;
        const std::int64_t stride = std::max<std::int64_t>((candidates + budget - 1) / std::max<std::int64_t>(budget, 1), 1);
        const double fill = double((candidates + stride - 1) / stride) / double(pixels);
        const int kind = splatKind(cloud->point_size, view.fullQuality, fill);
        const std::uint32_t alpha = cloud->opacity > 1.0 ? 255u
                                    : cloud->opacity > 0.0 ? std::uint32_t(std::lround(cloud->opacity * 255.0))
                                                           : 0u;
        std::fill(depth.begin(), depth.end(), std::numeric_limits<float>::lowest());
        const QString key = cloud->id.isEmpty() ? cloud->name : cloud->id;
        const std::uint32_t seed = pointCloudMix(static_cast<std::uint32_t>(qHash(key, 0)));
        const double zMin = cloud->stats.z_min, zRange = std::max(cloud->stats.z_max - cloud->stats.z_min, 1e-9);
        const QRgb solid = cloud->solid_color.isValid() ? cloud->solid_color.rgb() : qRgb(82, 196, 255);
        std::int64_t drawn = 0;

        const auto draw = [&](qsizetype i) {
            const PointCloudPoint& p = cloud->points.at(i);
            if (!viewRect.contains(QPointF(p.x, p.y)))
                return;
            QRgb colour;
            if (cloud->color_mode == 1 && cloud->stats.has_rgb)
                colour = qRgb(p.r, p.g, p.b);
            else if (cloud->color_mode == 2)
                colour = solid;
            else
                colour = turbo((p.z - zMin) / zRange);
            const std::uint32_t value = premultiplied(colour, alpha);
            const long cx = std::lround(p.x * scale + ox), cy = std::lround(-p.y * scale + oy);
            const float z = static_cast<float>(p.z);
            const int reach = kind == 0 ? 0 : kind == 1 ? 1 : 2;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    if (kind == 2 && dx * dx + dy * dy > 4)
                        continue;
                    const long x = cx + dx, y = cy + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h)
                        continue;
                    float& d = depth[size_t(y) * size_t(w) + size_t(x)];
                    if (z + 1e-6f < d)
                        continue;
                    d = z;
                    reinterpret_cast<std::uint32_t*>(image.scanLine(int(y)))[x] = value;
                }
            }
            ++drawn;
        };
        const auto valid = [n](std::int32_t i) { return i >= 0 && i < n; };
        const bool stratified = stride >= 2 && candidates > 4 * budget;
        if (!tiled) {
            if (stratified) {
                for (qsizetype j = 0; j < n; j += stride) {
                    const qsizetype len = std::min<qsizetype>(stride, n - j);
                    draw(j + qsizetype(pointCloudMix(seed ^ std::uint32_t(j)) % std::uint32_t(len)));
                }
            } else {
                for (qsizetype i = 0; i < n; ++i)
                    if (stride == 1 || pointCloudMix(seed ^ std::uint32_t(i)) % std::uint32_t(stride) == 0)
                        draw(i);
            }
        } else {
            for (int t : tiles) {
                const QList<std::int32_t>& list = cloud->render_index.tiles.at(t);
                if (stratified) {
                    const std::uint32_t tileSeed = pointCloudMix(seed ^ std::uint32_t(t));
                    for (qsizetype j = 0; j < list.size(); j += stride) {
                        const qsizetype len = std::min<qsizetype>(stride, list.size() - j);
                        const std::int32_t i = list.at(j + qsizetype(pointCloudMix(tileSeed ^ std::uint32_t(j)) % std::uint32_t(len)));
                        if (valid(i))
                            draw(i);
                    }
                } else {
                    for (std::int32_t i : list)
                        if (valid(i) && (stride == 1 || pointCloudMix(seed ^ std::uint32_t(i)) % std::uint32_t(stride) == 0))
                            draw(i);
                }
            }
        }
        if (stats)
            stats->drawnPerCloud.append(drawn);
    }
    return image;
}

} // namespace Corva
