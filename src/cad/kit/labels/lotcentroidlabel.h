#pragma once

#include <QHash>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace Corva {

struct FormatConfig;

namespace LotCentroidLabel {
// The two strokes of the centroid marker, relative to the centroid: axis-parallel for "plus",
// diagonal otherwise.
QList<QLineF> crossArms(const QString& shape, double size);
// "Centroide:", then the E and N lines in the configured coordinate order.
QStringList lines(const QPointF& centroid, const FormatConfig& format);
} // namespace LotCentroidLabel

// Which lot vertex draws the label of each shared vertex number during one paint or export
// pass, when users edited such labels by hand.
class SharedVertexLabelClaims
{
public:
    struct Owner
    {
        QString lotUuid;
        std::int32_t vertexIndex = 0;
        // 2 sheet viewport, 1 layout profile, 0 model.
        std::int32_t scopePriority = 0;
        bool hidden = false;
    };

    // The manual placement of a vertex label in force in the pass's scope, as the lot
    // annotation editor answers it.
    struct Placement
    {
        bool viewportBound = false;
        bool profileBound = false;
        bool hidden = false;
    };

    // `sharedNumbers[i]` is the shared number of vertex i (0 or less: not shared);
    // `placement(i)` the manual placement of vertex i's label, if any.
    void offer(const QString& lotUuid, const QList<std::int32_t>& sharedNumbers,
               const std::function<std::optional<Placement>(int)>& placement);
    bool allows(std::int32_t sharedNumber, const QString& lotUuid, std::int32_t vertexIndex) const;

    QHash<std::int32_t, Owner> owners;
};

} // namespace Corva
