#pragma once

#include <QColor>
#include <QJsonObject>

namespace Corva {

// Fill of the small circles drawn at a lot's corners.
struct VertexCircleFill
{
    bool solid = false;
    QColor color;

    // Keys "solid" and "color"; the colour is written as a name only when it is valid.
    QJsonObject toJson() const;
    static VertexCircleFill fromJson(const QJsonObject& json);

    friend bool operator==(const VertexCircleFill&, const VertexCircleFill&) = default;
};

} // namespace Corva
