#pragma once

#include <QJsonObject>
#include <QPointF>

#include <optional>

namespace Corva::BaseGeometryCallout {

// The callout that labels a base geometry with its name. The default value is a callout
// that is not shown; the project file writes the settings only when they differ from it.
struct Settings
{
    bool show = false;
    bool leader = false;
    bool frame = false;
    // 0: the geometry's own name; 1: the name of its layer ("text": "layer").
    int text = 0;
    bool area = false;
    bool perimeter = false;
    QPointF offset;
    QPointF label_offset;
    // Side the callout is anchored to; -1 = none.
    int segment = -1;
    // Fraction along that side, 0..1; only meaningful with a side.
    std::optional<double> segment_t;
    std::optional<QPointF> elbow;

    QJsonObject toJson() const;
    // Never fails: missing or malformed keys give their defaults; an empty object gives the
    // default settings.
    static Settings fromJson(const QJsonObject& object);

    friend bool operator==(const Settings&, const Settings&) = default;
};

} // namespace Corva::BaseGeometryCallout
