#pragma once

// Aligned dimensions of the project on the model canvas: the display text from the measured
// length and the dimension's number format, the layout handed to the entity kit's primitives
// (extension lines, dimension line halves, arrowheads), the measurement text through the CAD
// text layout, and the candidates near the view from an R-tree of dimension bounds rebuilt when
// the list or its revision changes.
//
// Threads: GUI thread only.

#include "cad/kit/labels/aligneddimension.h"
#include "canvas/canvasviewtransform.h"
#include "core/rtree.h"
#include "model/entities/dimension/aligneddimensiongeometry.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

namespace Corva {

struct DimensionData;
struct LayerDef;

// The number shown for a length (measurement scale, round-off, decimals — the program's
// distance decimals when the dimension has none —, separator, zero suppression, prefix and
// suffix); an override replaces it, its "<>" standing for the number.
QString dimensionDisplayText(const DimensionData& dimension, int defaultDecimals);
// Layout of a valid geometry with the text clearance (half gap around the text on the line).
AlignedDimensionLayout canvasAlignedDimensionLayout(const DimensionData& dimension,
                                                    const AlignedDimensionGeometry& geometry, double clearance);
// World bounds of everything a dimension draws (measured points, dimension line, text).
QRectF dimensionWorldBounds(const DimensionData& dimension);

struct DimensionPaintContext
{
    const QList<DimensionData>* dimensions = nullptr;
    CanvasViewTransform view;
    bool darkTheme = false;
    int activeIndex = -1;
    QSet<int> selected;
    int defaultDecimals = 2;
    std::function<const LayerDef*(const QString&)> layer;
};

class DimensionCandidateIndex
{
public:
    // Rebuilds when the list, its size or the revision changed.
    void refresh(const QList<DimensionData>* dimensions, quint64 revision);
    QList<int> query(const QRectF& worldRect) const;

private:
    const void* m_data = nullptr;
    qsizetype m_count = -1;
    quint64 m_revision = 0;
    std::unique_ptr<RTree<int, double, 2, double, 8, 4>> m_index;
};

// Paints the candidates; returns how many dimensions were drawn.
int paintProjectDimensions(QPainter& painter, const DimensionPaintContext& ctx, const QList<int>& candidates);

} // namespace Corva
