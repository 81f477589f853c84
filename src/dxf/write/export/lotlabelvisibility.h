#pragma once

#include "core/vertex.h"
#include "model/format/formatconfig.h"

#include <QHash>
#include <QJsonObject>
#include <QPointF>
#include <QSet>
#include <QString>

namespace Corva {

// The lot labels the canvas leaves out, from the export options: label kinds switched off per
// lot layer ("hidden_lot_labels_by_layer") and lots whose labels are not drawn
// ("labels_skipped_lot_uuids").
class LotLabelVisibility
{
public:
    explicit LotLabelVisibility(const QJsonObject& options);

    // Whether labels of the kind ("vertex_labels", "area_labels", ...) are drawn for lots of
    // the layer (trimmed; letter case matters).
    bool visible(const QString& layer, const char* kind) const;
    const QSet<QString>& skippedLotUuids() const { return m_skipped; }

private:
    QHash<QString, QSet<QString>> m_hiddenByLayer;
    QSet<QString> m_skipped;
};

} // namespace Corva

// Half the extent of a vertex label's box (1.2 height high, at least as wide) along direction.
double vertexLabelVisualHalfExtentModel(const QPointF& direction, const QString& text, double height);
// The middle of the side from start to end: on its arc when start's bulge makes one (isArc
// true), else the chord's midpoint.
QPointF midpointForViewportSegment(const Corva::Vertex& start, const Corva::Vertex& end, bool* isArc);
// The area text of a sheet label: with area units "ha" the hectares only, with "ambas" the
// square metres and the hectares in brackets (also below one hectare), else the square metres.
QString formatLayoutAreaValue(double squareMetres, const Corva::FormatConfig& format);
