#include "canvas/entities/basegeometrycallouts.h"

#include "cad/kit/leader/dxfleadergeometry.h"
#include "dxf/acicolortable.h"
#include "model/entities/linedata.h"
#include "model/layers/layerdef.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace Corva {

namespace {

constexpr qint64 kSignatureLimit = 8 * 1024 * 1024;

QString calloutKind(const LineData& line)
{
    if (isCircleLineData(line))
        return QStringLiteral("circle");
    return line.geometry_type;
}

bool layerVisible(const BaseCalloutContext& ctx, const LineData& line)
{
    const LayerDef* def = ctx.layer ? ctx.layer(line.layer) : nullptr;
    return !def || def->visible;
}

} // namespace

QColor baseGeometryCalloutColor(const LineData& line, const LayerDef* layer, bool dark)
{
    QColor c;
    if (line.color_r >= 0 && line.color_g >= 0 && line.color_b >= 0) {
        if (line.color_r < 256 && line.color_g < 256 && line.color_b < 256)
            c = QColor(line.color_r, line.color_g, line.color_b);
    } else if (line.color_aci >= 0 && line.color_aci <= 255) {
        c = QColor::fromRgb(kAciColorTable[size_t(line.color_aci)] | 0xFF000000u);
    } else {
        c = layer && layer->color.isValid() ? layer->color : (dark ? QColor(255, 255, 255) : QColor(0, 0, 0));
    }
    if (!c.isValid())
        return c;
    if (dark && c.red() <= 14 && c.green() <= 14 && c.blue() <= 14)
        return QColor(255, 255, 255);
    if (!dark && c.red() > 240 && c.green() > 240 && c.blue() > 240)
        return QColor(0, 0, 0);
    return c;
}

LotCentralCallout::Plan baseGeometryCalloutPlan(const BaseCalloutContext& ctx, int index)
{
    if (!ctx.lines || index < 0 || index >= ctx.lines->size())
        return {};
    const LineData& line = ctx.lines->at(index);
    if (!line.name_callout.show || !line.is_visible || !layerVisible(ctx, line))
        return {};
    const LayerDef* def = ctx.layer ? ctx.layer(line.layer) : nullptr;
    const QColor colour = baseGeometryCalloutColor(line, def, ctx.darkTheme);
    const QString kind = calloutKind(line);
    const QString name = BaseGeometryCallout::displayName(line.display_name, kind, index);
    return BaseGeometryCallout::plan(name, line.layer, line.vertices, kind, line.name_callout, ctx.style, colour,
                                     line.layer, 256, line.radius);
}

QRectF baseGeometryCalloutWorldBounds(const LotCentralCallout::Plan& plan)
{
    if (plan.rows.isEmpty() || plan.frame.size() != 4)
        return {};
    QRectF b = QPolygonF(plan.frame).boundingRect();
    if (!plan.leader.isEmpty())
        b = b.united(DxfLeader::bounds(plan.leader));
    return b;
}

QByteArray baseGeometryCalloutSignature(const BaseCalloutContext& ctx, int index)
{
    QByteArray bytes;
    if (!ctx.lines || index < 0 || index >= ctx.lines->size())
        return bytes;
    const LineData& line = ctx.lines->at(index);
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    const bool shown = line.name_callout.show && line.is_visible;
    out << shown;
    if (!shown)
        return bytes;
    const LayerDef* def = ctx.layer ? ctx.layer(line.layer) : nullptr;
    const bool visible = !def || def->visible;
    out << baseGeometryCalloutColor(line, def, ctx.darkTheme).rgba() << visible;
    if (!visible)
        return bytes;
    const BaseGeometryCallout::Settings& s = line.name_callout;
    out << line.display_name << line.layer << calloutKind(line) << line.radius << s.leader << s.frame << s.text
        << s.area << s.perimeter << s.offset << s.label_offset << s.segment << s.segment_t.has_value()
        << s.segment_t.value_or(0.0) << s.elbow.has_value() << s.elbow.value_or(QPointF());
    for (const Vertex& v : line.vertices)
        out << v.pos.x << v.pos.y << v.pos.z << v.bulge;
    return bytes;
}

int CanvasCalloutCache::update(const BaseCalloutContext& ctx, const CanvasCalloutCacheKey& newKey)
{
    if (built && newKey == key && ctx.style == style)
        return 0;
    const int count = ctx.lines ? static_cast<int>(ctx.lines->size()) : 0;
    QList<QByteArray> next;
    next.reserve(count);
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        next.append(baseGeometryCalloutSignature(ctx, i));
        total += next.last().size();
    }
    if (total > kSignatureLimit)
        next.clear();
    const bool comparable = built && !next.isEmpty() && next.size() == signatures.size()
                            && newKey.fontGeneration == key.fontGeneration && newKey.theme == key.theme
                            && ctx.style == style;
    QList<bool> changed(count, true);
    bool any = !comparable;
    if (comparable)
        for (int i = 0; i < count; ++i) {
            changed[i] = next[i] != signatures[i];
            any = any || changed[i];
        }
    key = newKey;
    style = ctx.style;
    signatures = next;
    built = true;
    if (!any)
        return 0;
    if (!comparable)
        prepared.clear();
    else
        for (int i = 0; i < count; ++i)
            if (changed[i])
                prepared.remove(i);
    const QHash<int, CalloutSpatialIndex::Entry> old = index.entries;
    int planned = 0;
    index.rebuild(count, [&](int i) {
        if (!changed[i]) {
            const auto it = old.constFind(i);
            return it != old.constEnd() ? it->plan : LotCentralCallout::Plan{};
        }
        ++planned;
        return baseGeometryCalloutPlan(ctx, i);
    });
    return planned;
}

QTransform calloutWorldToScreen(const CanvasViewTransform& view, const QPointF& origin)
{
    const QPointF o = view.worldToScreen(origin);
    const QPointF ex = view.worldToScreen(origin + QPointF(1, 0)) - o;
    const QPointF ey = view.worldToScreen(origin + QPointF(0, 1)) - o;
    // Maps (x, y) to o + (x − origin.x)·ex + (y − origin.y)·ey.
    return QTransform(ex.x(), ex.y(), ey.x(), ey.y(), o.x() - origin.x() * ex.x() - origin.y() * ey.x(),
                      o.y() - origin.x() * ex.y() - origin.y() * ey.y());
}

void CanvasCalloutCache::paint(QPainter& painter, const CanvasViewTransform& view, const QRectF& query)
{
    for (int i : index.query(index.boundsTree, index.boundsOverflow, query)) {
        const auto it = index.entries.constFind(i);
        if (it == index.entries.constEnd())
            continue;
        const LotCentralCallout::Plan& plan = it->plan;
        if (plan.rows.isEmpty() || plan.frame.size() != 4)
            continue;
        if (!it->bounds.intersects(query) && !query.contains(it->bounds))
            continue;
        const QTransform t = calloutWorldToScreen(view, plan.frame.first());
        if (const PreparedCalloutPaint* cached = prepared.object(i)) {
            cached->paint(painter, plan, t);
            continue;
        }
        std::int64_t bytes = 0;
        auto* fresh = new PreparedCalloutPaint(PreparedCalloutPaint::from(plan, bytes));
        const qint64 cost = (bytes + 1023) / 1024;
        if (cost > prepared.maxCost()) {
            fresh->paint(painter, plan, t);
            delete fresh;
            continue;
        }
        if (prepared.insert(i, fresh, cost) && prepared.object(i))
            prepared.object(i)->paint(painter, plan, t);
        else
            LotCentralCallout::paint(painter, plan, t);
    }
}

} // namespace Corva
