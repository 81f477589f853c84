#pragma once

#include <QColor>
#include <QIcon>
#include <QJsonObject>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <memory>

class QPainter;

// Painting of hatch objects through prepared, content-keyed records held in per-thread caches:
// a hatch is turned into its boundary and pattern strokes once per thread however often it is
// drawn. Stroke generation has hard limits; a hatch past them is left out whole and the
// failure is recorded on the painting thread.
namespace Corva::DxfHatch {

namespace renderDetail {

struct Family
{
    double cosAngle = 1.0;
    double sinAngle = 0.0;
    QPointF base;
    QPointF offset;
    QList<double> dashes;
};

// The transform-free form of a hatch object.
struct Source
{
    QPainterPath boundary;
    QList<Family> families;
    bool solid = false;
    QString pattern;
    std::uint64_t sourceHash = 0;
    int costKiB = 0;
};

struct Stroke
{
    QLineF line;
    bool dot = false;
};

enum class Status { Ok = 0, TooComplex = 1, Unrepresentable = 2 };

// The strokes of one source for one transform and area.
struct Pattern
{
    std::shared_ptr<const Source> source;
    QPainterPath clipPath;
    QList<Stroke> strokes;
    Status status = Status::Ok;
};

struct PatternKey
{
    const Source* source = nullptr;
    QTransform transform;
    QRectF rect;
    bool clipped = false;
    bool operator==(const PatternKey& other) const;
};
size_t qHash(const PatternKey& key, size_t seed = 0);

// Limits of one stroke generation.
inline constexpr double kMaxLinesPerFamily = 1e5;
inline constexpr int kMaxDashSteps = 500000;

std::shared_ptr<const Source> prepareSource(QJsonObject hatch);
// With `clipped` false the strokes cover the whole boundary and `rect` only keys the cache.
std::shared_ptr<const Pattern> preparePattern(const std::shared_ptr<const Source>& source,
                                              const QTransform& transform, const QRectF& rect,
                                              bool clipped);
// The part of `rect` the painter can show, grown by a two-pixel and half-pen margin.
QRectF visibleRegion(QPainter* painter, double penWidth, const QRectF& rect);
void reportFailure(const Source& source, Status status);

// Number of entries of the calling thread's caches (for tests of cache behaviour).
int sourceCacheSize();
int patternCacheSize();

} // namespace renderDetail

struct RenderFailure
{
    std::uint64_t serial = 0;
    std::uint64_t sourceHash = 0;
    QString pattern;
    bool unrepresentable = false;
};

// The prepared boundary, mapped by matrix(hatch) when `mapped`.
QPainterPath boundary(const QJsonObject& hatch, bool mapped);
// True when drawn or wholly outside the visible area; false for a null or inactive painter, an
// empty boundary or a failed preparation.
bool paint(QPainter* painter, const QJsonObject& hatch, const QColor& colour, double penWidth);
// The calling thread's failure record: a change of `serial` around a paint means it failed.
const RenderFailure& renderFailureState();

} // namespace Corva::DxfHatch

namespace Corva {
// Icon of a built-in pattern; a null icon for an unknown name.
QIcon hatchPatternIcon(const QString& name, const QPalette& palette);
} // namespace Corva
