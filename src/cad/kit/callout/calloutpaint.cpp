#include "cad/kit/callout/calloutpaint.h"

#include "cad/kit/leader/dxfleadergeometry.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

namespace {

bool indexable(const QRectF& r)
{
    for (double v : {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()})
        if (!std::isfinite(v) || std::abs(v) >= 1e100)
            return false;
    return true;
}

CalloutSpatialIndex::Tree::Box grownBox(const QRectF& rect)
{
    const QRectF r = rect.normalized();
    const double inf = std::numeric_limits<double>::infinity();
    return {std::nextafter(r.left(), -inf), std::nextafter(r.top(), -inf), std::nextafter(r.right(), inf),
            std::nextafter(r.bottom(), inf)};
}

QPainterPath rowPath(const LotCentralCallout::Plan& plan, const LotCentralCallout::Row& row)
{
    return LotCentralCallout::centeredTextPath(row, row.hasAngle ? row.angle : plan.angle);
}

void drawFrame(QPainter& painter, const LotCentralCallout::Plan& plan, const QTransform& t)
{
    if (plan.style != LotCentralCallout::Style::Frame)
        return;
    QPolygonF poly;
    for (const QPointF& p : plan.frame)
        poly.append(t.map(p));
    painter.drawPolygon(poly);
}

// Starts painting a plan: saves the painter, sets the one-pixel pen of the first row's colour
// and draws the frame. False (nothing saved) for a plan that draws nothing.
bool beginPlan(QPainter& painter, const LotCentralCallout::Plan& plan, const QTransform& t, QPen* pen)
{
    if (plan.rows.isEmpty() || plan.frame.size() != 4)
        return false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    *pen = QPen(plan.rows.first().color, 0, Qt::SolidLine);
    pen->setCosmetic(true);
    painter.setPen(*pen);
    painter.setBrush(Qt::NoBrush);
    drawFrame(painter, plan, t);
    return true;
}

} // namespace

bool rasterInkCollapses(const QPainter& painter, const QRectF& rect)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter.testRenderHint(QPainter::Antialiasing))
        return false;
    const QTransform dt = painter.deviceTransform();
    if (dt.type() == QTransform::TxProject)
        return false;
    const QRectF r = dt.mapRect(rect);
    const double cell = 64.0;
    const bool thinX = r.width() < 1.0 / cell && std::floor(r.left() * cell) == std::floor(r.right() * cell);
    const bool thinY = r.height() < 1.0 / cell && std::floor(r.top() * cell) == std::floor(r.bottom() * cell);
    return thinX || thinY;
}

namespace LotCentralCallout {

QList<QPainterPath> prepareRowPaths(const Plan& plan, std::int64_t& cost)
{
    cost = 512;
    QList<QPainterPath> out;
    out.reserve(plan.rows.size());
    for (const Row& row : plan.rows) {
        out.append(rowPath(plan, row));
        cost += 48 * std::int64_t(out.last().elementCount()) + 256;
    }
    return out;
}

void paint(QPainter& painter, const Plan& plan, const QTransform& t, const QList<QPainterPath>* rowPaths)
{
    QPen pen;
    if (!beginPlan(painter, plan, t, &pen))
        return;
    if (!plan.leader.isEmpty())
        DxfLeader::paint(painter, DxfLeader::transformed(plan.leader, t), pen, 0);
    painter.setPen(Qt::NoPen);
    const bool usePaths = rowPaths && rowPaths->size() == plan.rows.size();
    for (qsizetype i = 0; i < plan.rows.size(); ++i) {
        const Row& row = plan.rows.at(i);
        painter.setBrush(row.color);
        painter.drawPath(t.map(usePaths ? rowPaths->at(i) : rowPath(plan, row)));
    }
    painter.restore();
}

} // namespace LotCentralCallout

PreparedCalloutPaint PreparedCalloutPaint::from(const LotCentralCallout::Plan& plan, std::int64_t& bytes)
{
    PreparedCalloutPaint p;
    p.rowPaths = LotCentralCallout::prepareRowPaths(plan, bytes);
    if (!plan.leader.isEmpty()) {
        p.leaderPath = DxfLeader::path(plan.leader);
        p.arrows = DxfLeader::arrows(plan.leader);
        bytes += 48 * std::int64_t(p.leaderPath.elementCount() + p.arrows.elementCount()) + 512;
    }
    return p;
}

void PreparedCalloutPaint::paint(QPainter& painter, const LotCentralCallout::Plan& plan, const QTransform& t) const
{
    QPen pen;
    if (!beginPlan(painter, plan, t, &pen))
        return;
    if (!leaderPath.isEmpty() || !arrows.isEmpty()) {
        painter.drawPath(t.map(leaderPath));
        painter.setPen(Qt::NoPen);
        painter.setBrush(pen.color());
        painter.drawPath(t.map(arrows));
    }
    painter.setPen(Qt::NoPen);
    const double coeff = std::abs(t.m11()) + std::abs(t.m12()) + std::abs(t.m21()) + std::abs(t.m22());
    for (qsizetype i = 0; i < plan.rows.size() && i < rowPaths.size(); ++i) {
        const QPainterPath& path = rowPaths.at(i);
        const QRectF r = path.controlPointRect();
        const double grow = std::ldexp((std::abs(r.x()) + std::abs(r.y()) + r.width() + r.height()) * coeff
                                           + std::abs(t.dx()) + std::abs(t.dy()) + 1.0,
                                       -48);
        const QRectF device = t.mapRect(r).adjusted(-grow, -grow, grow, grow);
        if (rasterInkCollapses(painter, device))
            continue;
        painter.setBrush(plan.rows.at(i).color);
        painter.drawPath(t.map(path));
    }
    painter.restore();
}

void CalloutSpatialIndex::Tree::clear()
{
    boxes.clear();
    ids.clear();
    index.reset();
}

void CalloutSpatialIndex::insert(Tree& tree, QList<int>& overflow, int id, const QRectF& rect)
{
    if (!indexable(rect)) {
        overflow.append(id);
        return;
    }
    tree.boxes.append(grownBox(rect));
    tree.ids.append(id);
    tree.index.reset();
}

QList<int> CalloutSpatialIndex::query(const Tree& tree, const QList<int>& overflow, const QRectF& rect) const
{
    QList<int> out = overflow;
    if (indexable(rect)) {
        if (!tree.index && !tree.boxes.isEmpty()) {
            auto index = std::make_shared<Tree::Index>();
            for (int pos = 0; pos < tree.boxes.size(); ++pos) {
                const Tree::Box& b = tree.boxes[pos];
                const double lo[2] = {b.minX, b.minY};
                const double hi[2] = {b.maxX, b.maxY};
                index->Insert(lo, hi, pos);
            }
            tree.index = std::move(index);
        }
        if (tree.index) {
            const Tree::Box q = grownBox(rect);
            const double lo[2] = {q.minX, q.minY};
            const double hi[2] = {q.maxX, q.maxY};
            tree.index->Search(lo, hi, [&](int pos) {
                out.append(tree.ids.at(pos));
                return true;
            });
        }
    } else {
        out = entries.keys();
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int CalloutSpatialIndex::hit(const QPointF& point) const
{
    const QList<int> candidates = query(frameTree, frameOverflow, QRectF(point, QSizeF(0, 0)));
    for (auto it = candidates.crbegin(); it != candidates.crend(); ++it) {
        const auto entry = entries.constFind(*it);
        if (entry == entries.cend())
            continue;
        if (QPolygonF(entry->plan.frame).containsPoint(point, Qt::OddEvenFill))
            return *it;
    }
    return -1;
}

void CalloutSpatialIndex::rebuild(int count, const std::function<LotCentralCallout::Plan(int)>& provider)
{
    ++generation;
    entries.clear();
    frameTree.clear();
    boundsTree.clear();
    frameOverflow.clear();
    boundsOverflow.clear();
    for (int i = 0; i < count; ++i) {
        LotCentralCallout::Plan plan = provider(i);
        if (plan.rows.isEmpty() || plan.frame.size() != 4)
            continue;
        const QRectF frameBox = QPolygonF(plan.frame).boundingRect();
        QRectF bounds = frameBox;
        if (!plan.leader.isEmpty())
            bounds = bounds.united(DxfLeader::bounds(plan.leader));
        insert(frameTree, frameOverflow, i, frameBox);
        insert(boundsTree, boundsOverflow, i, bounds);
        entries.insert(i, Entry{std::move(plan), bounds});
    }
}

} // namespace Corva
