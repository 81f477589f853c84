#include "dxf/write/dims/dxfdimensionprimitives.h"

#include "dxf/write/dxfhatchemission.h"
#include "dxf/write/dxfwriterstate.h"

#include <QTextStream>

void writeDxfAlignedDimensionBlockGeometry(QTextStream& s, const Corva::DxfAlignedDimension& d,
                                           const QList<Corva::DimPrimitive>& primitives)
{
    using namespace Corva;
    const QString layer = d.layerName.isEmpty() ? QStringLiteral("COTAS") : d.layerName;
    const auto header = [&](const QString& type, DimPart part) {
        const DimPartDxfStyle st = dimPartDxfStyle(d.linesArrows, part, d.colorAci, d.trueColor);
        writeDxfEntityHeader(s, type, layer, st.aciColor, {}, st.lineweightCode, st.linetypeName,
                             1.0, st.trueColor);
    };
    for (const DimPrimitive& p : primitives) {
        if (!dimPrimitiveFinite(p))
            ++dxfWriterState().skippedNonFiniteEntities;
    }
    emitDimensionPrimitivesDxf(primitives, header, DxfStreamPairEmitter{s},
                               dxfWriterState().subclassMarkers);
}
