#include "canvas/lots/manzanalabels.h"

#include "cad/kit/labels/blocklabelplacement.h"
#include "canvas/canvasdisplaysettings.h"
#include "canvas/canvasgeometry.h"
#include "canvas/canvasviewtransform.h"
#include "canvas/lots/lotinteriorpoint.h"
#include "canvas/lots/lotlabelgeometry.h"
#include "canvas/lots/lotlabeltext.h"
#include "canvas/lots/lotpass.h"
#include "model/lot/lot.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

QList<QPointF> sampled(const QList<Vertex>& ring)
{
    return sampledWorldPathPoints(ring, true, 0.01, 1024);
}

QRectF pointsBounds(const QList<QPointF>& pts)
{
    return QPolygonF(pts).boundingRect();
}

// The central labels and centroid of the target lot as rectangles in the block frame.
QList<QRectF> centralObstacles(const Lot& lot, int index, const ManzanaLabelInputs& in, const QRectF& frameBounds,
                               double k)
{
    QList<QRectF> out;
    const CanvasLotLabelSettings& s = *in.labels;
    const bool active = index == in.activeIndex;
    if (lot.es_calle || lot.labels_hidden || (!active && lot._sent_to_background && lot.subdivision_role != 1))
        return out;
    const LotLabelValues v = resolveLotLabelValues(lot, s);
    const QList<LotCentralLabel> blocks = lotCentralLabels(lot, index, v, s, in.format, {}, {});
    if (lot.metrics_dirty)
        lot.recalcMetrics();
    const QPointF c(lot.centro.x, lot.centro.y);
    QList<double> heights;
    QList<int> lines;
    for (const LotCentralLabel& b : blocks) {
        heights.append(b.height);
        lines.append(b.lines);
    }
    const CentralStackLayout layout = centralStackLayout(c, heights, lines, v.rotationDeg, s.showCentroid,
                                                         v.nameTextHeight, s.centroidSize);
    const double rad = v.rotationDeg * M_PI / 180.0;
    const QPointF up(-std::sin(rad), std::cos(rad));
    const QString family = in.fonts.family(LotLabelFontKind::Central);
    for (int i = 0; i < blocks.size(); ++i) {
        const QPointF centre = blockFrameMap(frameBounds, layout.centre + layout.offsets[i] * up);
        const double hpx = blocks[i].height * k;
        double w = 0.0;
        for (const QString& line : blocks[i].text.split(QLatin1Char('\n')))
            w = std::max(w, lotLabelTextWidthPx(family, line.isEmpty() ? QStringLiteral(" ") : line, hpx) + 4.0);
        const double h = 1.3 * hpx * blocks[i].lines;
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(-v.rotationDeg);
        out.append(t.mapRect(QRectF(-w / 2, -h / 2, w, h)));
    }
    if (s.showCentroid) {
        const double a = k * std::max(s.centroidSize, 0.05);
        const QPointF lc = blockFrameMap(frameBounds, c);
        out.append(QRectF(lc.x() - a, lc.y() - a, 2 * a, 2 * a));
    }
    return out;
}

} // namespace

QHash<QString, QList<int>> manzanaLabelGroups(const QList<Lot>& lots)
{
    QHash<QString, QList<int>> groups;
    for (int i = 0; i < lots.size(); ++i) {
        const Lot& lot = lots[i];
        const QString key = lot.report_data.manzana.trimmed();
        if (!lot.is_visible || lot.es_calle || key.isEmpty() || key == QLatin1String("S/M") || lot.vertices.size() <= 2)
            continue;
        groups[key].append(i);
    }
    return groups;
}

QString manzanaLabelText(const QString& prefix, const QString& key)
{
    const QString p = prefix.trimmed();
    return p.isEmpty() ? key : QStringLiteral("%1 %2").arg(p, key);
}

bool manzanaGroupIsScattered(const QList<QRectF>& input)
{
    QList<QRectF> rects;
    for (const QRectF& r : input)
        if (r.width() > 0.0 && r.height() > 0.0)
            rects.append(r);
    if (rects.size() < 2)
        return false;
    QRectF all = rects[0];
    for (const QRectF& r : rects)
        all = all.united(r);
    const double t = std::max(1e-6 * std::max(all.width(), all.height()), 1e-5);
    for (QRectF& r : rects)
        r.adjust(-t, -t, t, t);
    QList<int> parents(rects.size());
    for (int i = 0; i < parents.size(); ++i)
        parents[i] = i;
    for (int i = 0; i < rects.size(); ++i)
        for (int j = i + 1; j < rects.size(); ++j)
            if (rects[i].intersects(rects[j]))
                parents[unionFindRoot(parents, i)] = unionFindRoot(parents, j);
    const int root = unionFindRoot(parents, 0);
    for (int i = 1; i < parents.size(); ++i)
        if (unionFindRoot(parents, i) != root)
            return true;
    return false;
}

bool paintManzanaLabels(QPainter& painter, const ManzanaLabelInputs& in, QHash<QString, QPointF>& anchors)
{
    if (!in.lots || !in.view || !in.labels)
        return false;
    const QList<Lot>& lots = *in.lots;
    const CanvasViewTransform& view = *in.view;
    const double height = std::max(in.labels->manzanaTextHeight, 0.1);
    const QString family = in.fonts.family(LotLabelFontKind::Manzana);
    bool changed = false;
    const QHash<QString, QList<int>> groups = manzanaLabelGroups(lots);
    for (auto g = groups.cbegin(); g != groups.cend(); ++g) {
        const QString text = manzanaLabelText(in.labels->manzanaPrefix, g.key());
        const QList<int>& members = g.value();
        // A group being moved follows the move and settles again after it.
        bool moved = false;
        if (in.moving && in.selected)
            for (int i : members)
                moved = moved || in.selected->contains(i);
        auto ring = [&](int i) {
            return moved && in.selected->contains(i) ? translatedVertices(lots[i].vertices, in.moveDelta) : lots[i].vertices;
        };
        QPointF anchor;
        if (const auto it = anchors.constFind(g.key()); it != anchors.cend()) {
            anchor = it.value() + (moved ? in.moveDelta : QPointF());
        } else {
            QPointF mean;
            int largest = members.first();
            for (int i : members) {
                mean += safeInteriorPoint(ring(i));
                if (lots[i].metrics_dirty)
                    lots[i].recalcMetrics();
                if (lots[i].area > lots[largest].area)
                    largest = i;
            }
            mean /= members.size();
            int containing = -1;
            for (int i : members)
                if (containing < 0 && pointInPolygonInclusive(mean, ring(i)))
                    containing = i;
            anchor = containing >= 0 ? mean : safeInteriorPoint(ring(largest));
            QList<QRectF> bounds;
            for (int i : members)
                bounds.append(pointsBounds(sampled(ring(i))));
            if (members.size() > 1 && manzanaGroupIsScattered(bounds)) {
                const int target = containing >= 0 ? containing : largest;
                const QList<QPointF> outline = sampled(ring(target));
                const QRectF b = pointsBounds(outline);
                const double k = 480.0 / std::max(std::max(b.width(), b.height()), 1e-6);
                const double hl = 1.3 * height * k;
                const QSizeF size(std::max(lotLabelTextWidthPx(family, text, height * k, true), 64.0) + 16.0, hl);
                QList<QPointF> polygon;
                for (const QPointF& p : outline)
                    polygon.append(blockFrameMap(b, p));
                ManzanaLabelPlacementOptions options;
                options.margin = std::max(0.35 * height * k, 4.0);
                options.ringStep = std::max(0.85 * hl, 8.0);
                options.ringCount = 22;
                const QPointF local = resolveManzanaLabelScreenCenter(blockFrameMap(b, anchor), size, polygon,
                                                                      centralObstacles(lots[target], target, in, b, k),
                                                                      options);
                const QPointF c = b.center();
                anchor = QPointF(c.x() + local.x() / k, c.y() - local.y() / k);
            }
            if (!moved) {
                anchors.insert(g.key(), anchor);
                changed = true;
            }
        }
        const QPointF sp = view.worldToScreen(anchor);
        drawLotLabelText(painter, family, sp, text, height * view.scale(), in.colour, 0.0,
                         Qt::AlignHCenter | Qt::AlignVCenter, true);
    }
    return changed;
}

} // namespace Corva
