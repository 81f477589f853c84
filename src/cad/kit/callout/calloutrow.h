#pragma once

#include <QCache>
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <cstdint>

namespace Corva::LotCentralCallout {

// One line of callout text, drawn as a filled outline so it scales, rotates and measures alike
// on the canvas, on sheets and in DXF output.
struct Row
{
    QString text;
    // Cap height in world units.
    double height = 1.2;
    // Invalid: by layer in DXF (`aci`); a plan's first row colour also draws frame and leader.
    QColor color;
    QString layer;
    int aci = 256;
    // Centre of the row's ink, set by the planner.
    QPointF position;
    int sourceIndex = -1;
    double angle = 0.0;
    bool hasAngle = false;
    // Empty: the current lot-label font family.
    QString fontFamily;
};

struct CenteredTextOutline
{
    // Glyph outlines at pixel size 1000, y down, winding fill.
    QPainterPath path;
    QPointF centre;
    double capHeight = 0.0;
};

// The calling thread's outline cache. Each thread keeps its own (no locks), and all of them
// together stay within one process-wide cost budget: a thread that would push the total past
// it evicts its own least recently used outlines first, and caches nothing when that is not
// enough.
class TextOutlineCache
{
public:
    // Cost units of about 1 KiB.
    static constexpr qint64 kThreadLimit = 131072;
    static constexpr qint64 kProcessLimit = 131072;

    TextOutlineCache();
    ~TextOutlineCache();
    TextOutlineCache(const TextOutlineCache&) = delete;
    TextOutlineCache& operator=(const TextOutlineCache&) = delete;

    const CenteredTextOutline* find(const QString& key);
    void insert(const QString& key, const CenteredTextOutline& outline, qint64 cost);
    void clear();
    qint64 totalCost() const;
    qsizetype size() const;

    std::uint64_t generation = 0;
    std::uint64_t misses = 0;
    std::uint64_t hits = 0;

    // Cost held by the caches of all threads.
    static qint64 processCost();

private:
    QCache<QString, CenteredTextOutline> m_cache;
};

TextOutlineCache& textOutlineCache();

// The text's outline in the current lot-label font family, centred data for placement.
CenteredTextOutline centeredTextOutline(const QString& text);
// The row's text in world units: ink centred on the row's position, capitals `height` tall,
// upright in a y-up world, rotated by `angle` degrees.
QPainterPath centeredTextPath(const Row& row, double angle);

} // namespace Corva::LotCentralCallout
