#pragma once

#include <QPointF>
#include <QString>

namespace Corva {

// A leader line (directrix) of a distance label placed by hand. Keyed in the lot's
// `directrix_overrides` by `anchor_vertex_id`.
struct DirectrixOverride
{
    QString anchor_vertex_id;
    QPointF elbow{0.0, 0.0};
    QPointF text_anchor{0.0, 0.0};
    bool pinned = true;

    friend bool operator==(const DirectrixOverride&, const DirectrixOverride&) = default;
};

} // namespace Corva
