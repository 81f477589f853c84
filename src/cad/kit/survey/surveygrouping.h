#pragma once

#include "model/entities/surveypoint.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Corva {

class Project;

// Proximity index for grouping: candidates of an index come only from the points that share
// its key (layer, code and style), through a fixed-cell hash grid for buckets of more than 32
// points. Points with a non-finite coordinate or one beyond 1e15 in magnitude (where doubles
// are coarser than the grouping distance) are kept out of every bucket: each of them has no
// candidates and is never a candidate, so one such point leaves the others' search unchanged.
class OrderedPointNeighborhood
{
public:
    OrderedPointNeighborhood(const QList<QPointF>& points, const QList<std::uint64_t>& keys);
    // Indices greater than `index` that may lie within `radius` of `point`, ascending.
    QList<int> after(int index, const QPointF& point, double radius) const;
    // The point at `index` is kept out of the index (non-finite or absurd coordinate).
    bool isolated(int index) const;

    // Largest coordinate magnitude at which points are grouped.
    static constexpr double kMaxCoordinate = 1e15;

private:
    struct Bucket
    {
        QList<int> indices;
        double cell = 0.0;
        // Cells of buckets past 32 points: cell key to ascending indices.
        std::unordered_map<std::uint64_t, std::vector<int>> grid;
    };
    int m_count = 0;
    QList<QPointF> m_points;
    QList<std::uint64_t> m_keys;
    std::vector<bool> m_isolated;
    std::unordered_map<std::uint64_t, Bucket> m_buckets;
};

namespace SurveyPointGrouping {

struct Item
{
    QPointF position;
    bool eligible = false;
    QString layer;
    QString descriptionKey;
    QString styleKey;
};

struct Group
{
    // Ascending; the first is the seed.
    QList<int> indices;
    QPointF centre;
};

struct Roles
{
    QList<int> count;
    QList<QPointF> anchor;
    bool hasMultiPointGroups = false;
};

Item itemOf(const SurveyPoint& point, const QPointF& position);
QList<Item> itemsOf(const QList<SurveyPoint>& points);
// Points of one layer, code and style within 0.1 of a group's seed form the group.
QList<Group> group(const QList<Item>& items);
Roles rolesOf(const QList<Item>& items, const QList<Group>& groups);
// Distance within which a point joins its seed, in the points' units.
inline constexpr double kGroupRadius = 0.1;

} // namespace SurveyPointGrouping

struct PreparedSurveyGroups
{
    QByteArray signature;
    QList<SurveyPoint> points;
    QList<SurveyPointGrouping::Item> items;
    QList<SurveyPointGrouping::Group> groups;
    SurveyPointGrouping::Roles roles;
    QHash<QString, QColor> descriptionColors;
};

namespace CanvasSurveyPreparation {
// Byte signature of everything grouping reads from the points (count, then per point name,
// description, layer, visibility, position, colours, shape, sizes, label slot and offset,
// extra columns); empty for no list, a stream error or past 8 MiB. Equal signatures mean
// equal grouping inputs.
QByteArray inputs(const QList<SurveyPoint>* points);
} // namespace CanvasSurveyPreparation

// The description trimmed (the name when it is empty), lower-cased.
QString surveyDescriptionColorKey(const SurveyPoint& point);
// Palette colour per key in order of first appearance, cycling after ten keys.
QHash<QString, QColor> surveyDescriptionColors(const QList<SurveyPoint>& points);
// The grouping of the points, shared through the project's prepared render cache when a
// project is given and the signature is small enough. Call on the GUI thread when `project`
// is given.
std::shared_ptr<const PreparedSurveyGroups> prepareSurveyGroups(const QList<SurveyPoint>& points,
                                                                const Project* project,
                                                                const QByteArray& signature);

} // namespace Corva
