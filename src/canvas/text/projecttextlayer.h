#pragma once

// The project's own CAD texts on the model canvas: world bounds from the CAD text layout (the
// box placed at the text's attachment point and rotated about its insertion point), an R-tree
// of those bounds padded by half their larger side, and the pass. Texts below one physical pixel
// are drawn as a faint bar, texts below 8 pixels are laid out at 8 pixels and scaled down, and
// the active text is always drawn.
//
// Threads: GUI thread only (the scene passes).

#include "canvas/canvasviewtransform.h"
#include "core/rtree.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSet>

#include <functional>
#include <memory>

class QPainter;

namespace Corva {

struct TextData;

// Local box of a text in world units (y down from the insertion point, before rotation).
QRectF projectTextLocalBox(const TextData& text);
// World bounds of a text; empty when hidden or blank.
QRectF projectTextWorldBounds(const TextData& text);

struct ProjectTextPaintContext
{
    CanvasViewTransform view;
    bool darkTheme = false;
    double dpr = 1.0;
    int activeIndex = -1;
    QSet<int> selected;
    bool showGrips = true;
    bool subPixelDetail = true;
    // Colour of a layer (invalid when none).
    std::function<QColor(const QString& layer)> layerColor;
};

struct ProjectTextPassReport
{
    int candidates = 0;
    int subPixel = 0;
    int complete = 0;
};

class ProjectTextLayer
{
public:
    void setTexts(const QList<TextData>* texts);
    void invalidate() { m_dirty = true; }
    void rebuildIfNeeded() const;
    QRectF worldBounds(int index) const;
    QRectF paddedIndexBounds(int index) const;
    QList<int> query(const QRectF& worldRect) const;
    ProjectTextPassReport paint(QPainter& painter, const ProjectTextPaintContext& ctx) const;

private:
    const QList<TextData>* m_texts = nullptr;
    mutable QList<QRectF> m_bounds;
    mutable std::unique_ptr<RTree<int, double, 2, double, 8, 4>> m_index;
    mutable bool m_dirty = true;
};

} // namespace Corva
