#pragma once

#include "cad/kit/callout/calloutboundary.h"
#include "cad/kit/callout/calloutrow.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// The callout of a lot's central label (and of base geometries): text rows in a frame, or on
// a shelf line, placed outside the shape and tied to its boundary by a three-point leader. The
// plan is what the canvas, the annotation editor, the sheets and the DXF writers all draw, so
// screen, sheet and file agree. World units, y north, angles in degrees counter-clockwise.
namespace Corva::LotCentralCallout {

enum class Style : int { Frame = 0, Leader = 1 };

struct SegmentAnchor
{
    // Not owned; null means no anchor.
    const QList<Vertex>* ring = nullptr;
    int segment = -1;
    // Half-width the segment's distance label occupies around its middle; 0 = none.
    double clearance = 0.0;
    // Explicit position along the segment; wins over the clearance when finite.
    std::optional<double> parameter;
};

struct Plan
{
    QList<Row> rows;
    // Bottom-left, bottom-right, top-right, top-left of the rotated box.
    QList<QPointF> frame;
    // Multileader JSON; empty for inline plans.
    QJsonObject leader;
    double angle = 0.0;
    Style style = Style::Frame;

    bool isValid() const { return !rows.isEmpty() && frame.size() == 4; }
};

// Leader (1) for "linea", "leader", "mleader" and "directriz" (trimmed, any case); Frame (0)
// otherwise.
Style styleFromId(const QString& id);
// "central_callout_style" of a properties object; `fallback` when it is blank.
Style styleFromProps(const QJsonObject& props, Style fallback);

Plan make(const QList<QPointF>& boundary, const QList<Row>& rows, double angle, const QPointF& offset,
          double gapFactor, double arrowFactor, const SegmentAnchor& anchor, Style style, bool nearestSide);
Plan makeInline(const QPointF& centre, const QList<Row>& rows, double angle, Style style);
// "Centroide:\nE: ...\nN: ..." (north line first when `northFirst`).
QString coordinates(const QPointF& point, int decimals, bool northFirst);
// Half the estimated width of the segment's distance label plus 1.2 text heights.
double distanceLabelClearance(const QList<Vertex>& ring, int segment, double textHeight, int decimals);
// Rebuilds the leader after its target or elbow moved; the new leader vertices.
QList<QPointF> rerouteLeader(Plan& plan, const QPointF& target, const std::optional<QPointF>& elbow);

} // namespace Corva::LotCentralCallout
