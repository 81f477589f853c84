#include "dxf/write/export/exportangulardimension.h"

#include "dxf/write/dxfwriterstate.h"

#include <algorithm>

namespace Corva {

namespace {

// Geometry and text of the angle, shared by both records.
template <typename Record>
void fill(Record& r, const LotAnglePresentation& p, const QList<Vertex>& ring, int vertexIndex, double textHeight,
          int& blockNumber)
{
    r.blockName = QStringLiteral("*D%1").arg(blockNumber++);
    DxfWriterState& st = dxfWriterState();
    r.blockRecordHandle = st.takeHandle();
    r.blockHandle = st.takeHandle();
    r.endBlockHandle = st.takeHandle();
    const qsizetype n = ring.size();
    if (n > 0 && vertexIndex >= 0 && vertexIndex < n) {
        auto at = [&](qsizetype i) { return QPointF(ring[i].pos.x, ring[i].pos.y); };
        r.center = at(vertexIndex);
        r.firstArmPoint = at((vertexIndex + n - 1) % n);
        r.secondArmPoint = at((vertexIndex + 1) % n);
    }
    r.arcPoint = p.label.arcMidpoint;
    r.startAngle = p.label.startAngle;
    r.endAngle = p.label.endAngle;
    r.radius = p.label.radius;
    r.textPosition = p.textPosition;
    r.rotationOverridden = p.textAngleAdjusted;
    r.textRotation = p.textAngle;
    r.text = p.label.text;
    r.leaderMode = p.leaderMode;
    r.arrowSize = p.arrowSize;
    r.leaderDrawn = p.leader.valid;
    r.leaderStart = p.leader.arcPoint;
    r.leaderElbow = p.leader.elbow;
    r.leaderEnd = p.leader.textPoint;
    r.textHeight = textHeight;
}

} // namespace

double angularDimensionTextHeight(const std::optional<double>& lotHeight, double exportHeight)
{
    if (lotHeight)
        return *lotHeight;
    return std::max(exportHeight, 0.2);
}

ModelSpaceDxf::DxfAngularDimension modelSpaceAngularDimension(const LotAnglePresentation& presentation,
                                                              const QList<Vertex>& ring, int lotIndex,
                                                              int vertexIndex, double textHeight,
                                                              int& blockNumber)
{
    ModelSpaceDxf::DxfAngularDimension r;
    r.lotIndex = lotIndex;
    r.vertexIndex = vertexIndex;
    fill(r, presentation, ring, vertexIndex, textHeight, blockNumber);
    return r;
}

LayoutDxf::DxfAngularDimension layoutAngularDimension(const LotAnglePresentation& presentation,
                                                      const QList<Vertex>& ring, int vertexIndex,
                                                      double textHeight, int& blockNumber,
                                                      const QString& layerName, int colorAci,
                                                      const QColor& color)
{
    LayoutDxf::DxfAngularDimension r;
    fill(r, presentation, ring, vertexIndex, textHeight, blockNumber);
    r.layerName = layerName;
    r.colorAci = colorAci;
    r.color = color;
    return r;
}

DimArrowBlockRecord dimArrowBlockRecord(DimArrowKind kind, const QString& blockName)
{
    DimArrowBlockRecord r;
    r.arrowKind = kind;
    r.blockName = blockName;
    DxfWriterState& st = dxfWriterState();
    r.blockRecordHandle = st.takeHandle();
    r.blockHandle = st.takeHandle();
    r.endBlockHandle = st.takeHandle();
    return r;
}

} // namespace Corva
