#include "cad/kit/survey/surveygrouping.h"

#include "cad/kit/survey/surveypointstyle.h"
#include "model/maps/preparedbaserendercache.h"
#include "model/project/project.h"

#include <QBuffer>
#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

namespace {

// Cell edge of the bucket grids: twice the grouping distance, so the usual query spans at
// most two cells a side.
constexpr double kCell = 2.0 * SurveyPointGrouping::kGroupRadius;
// A query spanning more cells than this scans its bucket instead.
constexpr double kMaxQueryCells = 1024.0;
constexpr int kTreeThreshold = 32;
constexpr qsizetype kCacheLimit = 16 * 1024 * 1024;

std::uint64_t cellKey(std::int64_t cx, std::int64_t cy)
{
    return (static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ULL) ^ static_cast<std::uint64_t>(cy);
}

bool usablePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y())
           && std::abs(p.x()) <= OrderedPointNeighborhood::kMaxCoordinate
           && std::abs(p.y()) <= OrderedPointNeighborhood::kMaxCoordinate;
}

std::uint64_t neighbourhoodKey(const SurveyPointGrouping::Item& item)
{
    std::uint64_t h = 0;
    for (const QString* s : {&item.layer, &item.descriptionKey, &item.styleKey})
        h ^= static_cast<std::uint64_t>(qHash(*s, 0)) + 0x9E3779B9ULL + (h << 6) + (h >> 2);
    return h;
}

QString baseText(const SurveyPoint& p)
{
    const QString d = p.descripcion.trimmed();
    return d.isEmpty() ? p.nombre.trimmed() : d;
}

QString fixed6(double v)
{
    return v > 0.0 ? QString::number(v, 'f', 6) : QString();
}

} // namespace

OrderedPointNeighborhood::OrderedPointNeighborhood(const QList<QPointF>& points,
                                                   const QList<std::uint64_t>& keys)
    : m_count(static_cast<int>(points.size())), m_points(points)
{
    if (keys.size() == points.size())
        m_keys = keys;
    else
        m_keys = QList<std::uint64_t>(points.size(), 0);
    m_isolated.assign(static_cast<size_t>(m_count), false);
    for (int i = 0; i < m_count; ++i) {
        if (!usablePoint(points.at(i))) {
            m_isolated[static_cast<size_t>(i)] = true;
            continue;
        }
        m_buckets[m_keys.at(i)].indices.append(i);
    }
    for (auto& entry : m_buckets) {
        Bucket& b = entry.second;
        if (b.indices.size() <= kTreeThreshold)
            continue;
        b.cell = kCell;
        for (int i : b.indices) {
            const QPointF& p = m_points.at(i);
            const auto cx = static_cast<std::int64_t>(std::floor(p.x() / b.cell));
            const auto cy = static_cast<std::int64_t>(std::floor(p.y() / b.cell));
            b.grid[cellKey(cx, cy)].push_back(i);
        }
    }
}

bool OrderedPointNeighborhood::isolated(int index) const
{
    return index >= 0 && index < m_count && m_isolated[static_cast<size_t>(index)];
}

QList<int> OrderedPointNeighborhood::after(int index, const QPointF& point, double radius) const
{
    QList<int> out;
    if (isolated(index))
        return out;
    const bool usable = index >= 0 && index < m_count && std::isfinite(point.x())
                        && std::isfinite(point.y()) && std::isfinite(radius) && radius >= 0.0;
    if (!usable) {
        for (int i = std::max(index + 1, 0); i < m_count; ++i)
            if (!m_isolated[static_cast<size_t>(i)])
                out.append(i);
        return out;
    }
    const auto it = m_buckets.find(m_keys.at(index));
    if (it == m_buckets.end())
        return out;
    const Bucket& b = it->second;
    auto allAfter = [&]() {
        const auto from = std::upper_bound(b.indices.cbegin(), b.indices.cend(), index);
        return QList<int>(from, b.indices.cend());
    };
    if (b.grid.empty())
        return allAfter();
    const double inf = std::numeric_limits<double>::infinity();
    const double x0 = std::floor(std::nextafter(point.x() - radius, -inf) / b.cell);
    const double x1 = std::floor(std::nextafter(point.x() + radius, inf) / b.cell);
    const double y0 = std::floor(std::nextafter(point.y() - radius, -inf) / b.cell);
    const double y1 = std::floor(std::nextafter(point.y() + radius, inf) / b.cell);
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)
        || (x1 - x0 + 1.0) * (y1 - y0 + 1.0) > kMaxQueryCells || std::abs(x0) > 9e15 || std::abs(x1) > 9e15
        || std::abs(y0) > 9e15 || std::abs(y1) > 9e15)
        return allAfter();
    for (auto cx = static_cast<std::int64_t>(x0); cx <= static_cast<std::int64_t>(x1); ++cx) {
        for (auto cy = static_cast<std::int64_t>(y0); cy <= static_cast<std::int64_t>(y1); ++cy) {
            const auto cell = b.grid.find(cellKey(cx, cy));
            if (cell == b.grid.end())
                continue;
            for (int i : cell->second)
                if (i > index)
                    out.append(i);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

namespace SurveyPointGrouping {

Item itemOf(const SurveyPoint& p, const QPointF& position)
{
    Item item;
    item.position = position;
    item.eligible = p.is_visible;
    item.layer = p.layer.trimmed();
    if (item.layer.isEmpty())
        item.layer = QStringLiteral("Puntos CSV");
    const QString base = baseText(p);
    item.descriptionKey = base.toLower();
    const QColor own = SurveyPointStyle::explicitColor(p);
    const bool labelColour = p.label_color_r >= 0 && p.label_color_r <= 255 && p.label_color_g >= 0
                             && p.label_color_g <= 255 && p.label_color_b >= 0 && p.label_color_b <= 255;
    item.styleKey = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(item.layer.toCaseFolded(), base.toCaseFolded(),
                             SurveyPointStyle::explicitShape(p).toCaseFolded(),
                             own.isValid() ? own.name() : QString(),
                             labelColour ? QColor(p.label_color_r, p.label_color_g, p.label_color_b).name()
                                         : QString(),
                             fixed6(p.point_radius), fixed6(p.label_text_height));
    return item;
}

QList<Item> itemsOf(const QList<SurveyPoint>& points)
{
    QList<Item> items;
    items.reserve(points.size());
    for (const SurveyPoint& p : points)
        items.append(itemOf(p, QPointF(p.pos.x, p.pos.y)));
    return items;
}

QList<Group> group(const QList<Item>& items)
{
    QList<QPointF> positions;
    QList<std::uint64_t> keys;
    positions.reserve(items.size());
    keys.reserve(items.size());
    for (const Item& item : items) {
        positions.append(item.position);
        keys.append(neighbourhoodKey(item));
    }
    const OrderedPointNeighborhood hood(positions, keys);
    std::vector<bool> visited(static_cast<size_t>(items.size()), false);
    QList<Group> groups;
    for (int i = 0; i < items.size(); ++i) {
        const Item& seed = items.at(i);
        if (!seed.eligible || visited[static_cast<size_t>(i)])
            continue;
        visited[static_cast<size_t>(i)] = true;
        Group g;
        g.indices.append(i);
        QPointF sum = seed.position;
        for (int c : hood.after(i, seed.position, kGroupRadius)) {
            const Item& item = items.at(c);
            if (visited[static_cast<size_t>(c)] || !item.eligible || item.layer != seed.layer
                || item.descriptionKey != seed.descriptionKey || item.styleKey != seed.styleKey)
                continue;
            const QPointF d = item.position - seed.position;
            if (std::hypot(d.x(), d.y()) > kGroupRadius)
                continue;
            g.indices.append(c);
            visited[static_cast<size_t>(c)] = true;
            sum += item.position;
        }
        g.centre = sum / static_cast<double>(g.indices.size());
        groups.append(g);
    }
    return groups;
}

Roles rolesOf(const QList<Item>& items, const QList<Group>& groups)
{
    Roles r;
    r.count = QList<int>(items.size(), 0);
    r.anchor.reserve(items.size());
    for (const Item& item : items)
        r.anchor.append(item.position);
    for (const Group& g : groups) {
        const int seed = g.indices.first();
        if (seed < 0 || seed >= items.size())
            continue;
        r.count[seed] = static_cast<int>(g.indices.size());
        r.anchor[seed] = g.centre;
        if (g.indices.size() > 1)
            r.hasMultiPointGroups = true;
    }
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!items.at(i).eligible)
            r.count[i] = 1;
    return r;
}

} // namespace SurveyPointGrouping

namespace CanvasSurveyPreparation {

QByteArray inputs(const QList<SurveyPoint>* points)
{
    if (!points)
        return QByteArray();
    constexpr qint64 kLimit = 8 * 1024 * 1024;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    s.setFloatingPointPrecision(QDataStream::DoublePrecision);
    s << qint64(points->size());
    for (const SurveyPoint& p : *points) {
        s << p.nombre << p.descripcion << p.layer << quint8(p.is_visible ? 1 : 0) << p.pos.x << p.pos.y << p.pos.z
          << qint32(p.color_r) << qint32(p.color_g) << qint32(p.color_b) << p.point_shape << p.point_radius
          << p.label_text_height << qint32(p.label_color_r) << qint32(p.label_color_g) << qint32(p.label_color_b)
          << qint32(p.label_slot) << quint8(p.has_label_offset ? 1 : 0) << p.label_offset.x() << p.label_offset.y()
          << qint64(p.extra.size());
        for (auto it = p.extra.cbegin(); it != p.extra.cend(); ++it)
            s << it.key() << it.value();
        if (s.status() != QDataStream::Ok || bytes.size() > kLimit)
            return QByteArray();
    }
    return bytes;
}

} // namespace CanvasSurveyPreparation

QString surveyDescriptionColorKey(const SurveyPoint& point)
{
    return baseText(point).toLower();
}

QHash<QString, QColor> surveyDescriptionColors(const QList<SurveyPoint>& points)
{
    static const QColor palette[10] = {QColor(220, 20, 60),  QColor(0, 100, 255),   QColor(34, 139, 34),
                                       QColor(255, 165, 0),  QColor(148, 0, 211),   QColor(139, 69, 19),
                                       QColor(255, 105, 180), QColor(128, 128, 128), QColor(128, 128, 0),
                                       QColor(0, 206, 209)};
    QHash<QString, QColor> colours;
    for (const SurveyPoint& p : points) {
        const QString key = surveyDescriptionColorKey(p);
        if (key.isEmpty() || colours.contains(key))
            continue;
        colours.insert(key, palette[colours.size() % 10]);
    }
    return colours;
}

std::shared_ptr<const PreparedSurveyGroups> prepareSurveyGroups(const QList<SurveyPoint>& points,
                                                                const Project* project,
                                                                const QByteArray& signature)
{
    const bool cacheable = project && !signature.isEmpty()
                           && 3 * signature.size() + 512 * points.size() <= kCacheLimit;
    std::shared_ptr<PreparedBaseRenderCache> cache;
    if (cacheable) {
        cache = project->preparedGeometry();
        if (cache && cache->survey_groups && cache->survey_groups->signature == signature)
            return cache->survey_groups;
    }
    auto record = std::make_shared<PreparedSurveyGroups>();
    record->items = SurveyPointGrouping::itemsOf(points);
    record->groups = SurveyPointGrouping::group(record->items);
    record->roles = SurveyPointGrouping::rolesOf(record->items, record->groups);
    record->descriptionColors = surveyDescriptionColors(points);
    if (cacheable && cache) {
        qsizetype extras = 0;
        for (const SurveyPoint& p : points)
            extras += p.extra.size();
        const qsizetype estimate = points.size() * (static_cast<qsizetype>(sizeof(SurveyPoint)) + 512)
                                   + 96 * extras + 3 * signature.size();
        if (estimate <= kCacheLimit) {
            QList<SurveyPoint> snapshot;
            snapshot.reserve(points.size());
            for (const SurveyPoint& p : points) {
                SurveyPoint copy = p;
                // An own copy of the columns: the snapshot shares nothing with the project.
                copy.extra = QMap<QString, QString>(p.extra.toStdMap());
                copy.uuid.clear();
                copy.origin_type.clear();
                copy.session_id.clear();
                copy.point_id.clear();
                copy.geoLatHeader.clear();
                copy.geoLonHeader.clear();
                snapshot.append(copy);
            }
            record->points = snapshot;
        }
        record->signature = signature;
        cache->survey_groups = record;
    }
    return record;
}

} // namespace Corva
