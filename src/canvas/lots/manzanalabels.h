#pragma once

// Block (manzana) labels: one bold label per block, placed once inside the block's lots and
// remembered by block key, so labels do not move while the view changes and exports can reuse
// the positions. A compact block gets its label at the mean of its lots' interior points; a
// scattered block puts it inside one lot (the one holding that mean, else the largest), clear of
// that lot's central labels and centroid. GUI thread only: the pass writes the anchor map.

#include "model/format/formatconfig.h"
#include "model/lot/lotlabelfonts.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>

class QPainter;

namespace Corva {

class Lot;
class CanvasViewTransform;
struct CanvasLotLabelSettings;

struct ManzanaLabelInputs
{
    const QList<Lot>* lots = nullptr;
    const CanvasViewTransform* view = nullptr;
    const CanvasLotLabelSettings* labels = nullptr;
    QColor colour;
    LotLabelFonts fonts;
    FormatConfig format;
    int activeIndex = -1;
    const QSet<int>* selected = nullptr;
    bool moving = false; // a move preview displaces the selected lots by moveDelta
    QPointF moveDelta;
};

// Lot indices per block key: visible, non-street lots of more than 2 vertices whose block
// (trimmed) is neither empty nor "S/M", in list order.
QHash<QString, QList<int>> manzanaLabelGroups(const QList<Lot>& lots);
// "prefix key" with the prefix trimmed, or the key alone for a blank prefix.
QString manzanaLabelText(const QString& prefix, const QString& key);
// Whether the lots' bounds fall into more than one cluster of touching rectangles.
bool manzanaGroupIsScattered(const QList<QRectF>& bounds);

// Paints every block label; computes and stores anchors for blocks without one. True when the
// anchor map changed.
bool paintManzanaLabels(QPainter& painter, const ManzanaLabelInputs& in, QHash<QString, QPointF>& anchors);

} // namespace Corva
