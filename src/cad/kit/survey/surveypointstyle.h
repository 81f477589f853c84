#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>

namespace Corva {

struct SurveyPoint;

// The explicit colour and symbol shape of one survey point, from its own fields or, failing
// those, from imported extra columns. Callers fall back to their own choice only when the
// colour is invalid or the shape empty.
namespace SurveyPointStyle {
QColor explicitColor(const SurveyPoint& point);
QString explicitShape(const SurveyPoint& point);
} // namespace SurveyPointStyle

struct SurveyLabelFields
{
    QString name;
    QString description;
    // Value of a CSV column of the point; may be empty (every "csv:" atom then reads empty).
    std::function<QString(const QString&)> columnValue;
};

// The label text of a point for a label type; empty when nothing applies.
QString resolveSurveyPointLabel(const QString& labelType, const SurveyLabelFields& fields);
// The text of one atom, without fallbacks.
QString resolveSurveyLabelAtomDirect(const QString& atom, const SurveyLabelFields& fields);
// The label type reads CSV columns, so the caller must supply `columnValue`.
bool surveyLabelTypeNeedsPoint(const QString& labelType);

// Uniform-grid index of the label rectangles placed during one painting pass.
class PlacedRectIndex
{
public:
    // 0 or less disables the grid.
    explicit PlacedRectIndex(double cellSize);
    void append(const QRectF& rect);
    // A stored rectangle shares a non-empty area with `rect`.
    bool intersectsAny(const QRectF& rect) const;

    double cellSize = 0.0;
    QList<QRectF> rects;
    QList<int> unindexed;
    QHash<std::uint64_t, QList<int>> cells;

private:
    struct Cover
    {
        bool usable = false;
        std::int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    };
    Cover coverOf(const QRectF& rect) const;
};

} // namespace Corva
