#pragma once

#include "cad/kit/callout/lotcentralcallout.h"
#include "core/rtree.h"

#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;

namespace Corva {

// True only when the painter paints on the raster engine with antialiasing and an affine
// device transform, and `rect` mapped through that transform is thinner than 1/64 device
// pixel within one 1/64-pixel cell: ink there would not show.
bool rasterInkCollapses(const QPainter& painter, const QRectF& rect);

namespace LotCentralCallout {
// Draws the plan: frame (Frame style), leader and rows filled with their colours.
void paint(QPainter& painter, const Plan& plan, const QTransform& worldToDevice,
           const QList<QPainterPath>* rowPaths = nullptr);
// The rows' world paths; `cost` gets an estimate of their memory in bytes.
QList<QPainterPath> prepareRowPaths(const Plan& plan, std::int64_t& cost);
} // namespace LotCentralCallout

// The paths of one plan, prepared for repeated painting.
struct PreparedCalloutPaint
{
    QList<QPainterPath> rowPaths;
    QPainterPath leaderPath;
    QPainterPath arrows;

    static PreparedCalloutPaint from(const LotCentralCallout::Plan& plan, std::int64_t& bytes);
    // Skips rows whose ink would collapse below a device pixel.
    void paint(QPainter& painter, const LotCentralCallout::Plan& plan, const QTransform& worldToDevice) const;
};

// Many callout plans indexed for culling (full bounds, leader included) and picking (frame).
class CalloutSpatialIndex
{
public:
    struct Entry
    {
        LotCentralCallout::Plan plan;
        QRectF bounds;
    };

    // Boxes of indexable rectangles with their ids, searched through the program's R-tree,
    // built on the first query after a change.
    struct Tree
    {
        using Index = RTree<int, double, 2, double, 8, 4>;
        struct Box
        {
            double minX, minY, maxX, maxY;
        };
        QList<Box> boxes;
        QList<int> ids;
        mutable std::shared_ptr<Index> index;
        void clear();
    };

    static void insert(Tree& tree, QList<int>& overflow, int id, const QRectF& rect);
    QList<int> query(const Tree& tree, const QList<int>& overflow, const QRectF& rect) const;
    // Topmost (highest id) plan whose frame contains the point; -1 when none.
    int hit(const QPointF& point) const;
    void rebuild(int count, const std::function<LotCentralCallout::Plan(int)>& provider);

    int generation = 0;
    QHash<int, Entry> entries;
    Tree frameTree;
    Tree boundsTree;
    QList<int> frameOverflow;
    QList<int> boundsOverflow;
};

} // namespace Corva
