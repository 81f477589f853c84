#include "dxf/write/dxflotcallout.h"

#include "cad/kit/leader/dxfleaderentity.h"
#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/dxfhatchemission.h"
#include "dxf/write/dxfpairs.h"
#include "dxf/write/dxfwriterstate.h"
#include "dxf/write/fonts/dxftextstyles.h"

#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

void writeCalloutEntityHeader(QTextStream& s, const QString& entityType,
                              const Corva::LotCentralCallout::Row& row)
{
    Corva::DxfTrueColorScope colour(row.color);
    writeDxfEntityHeader(s, entityType, row.layer, row.color.isValid() ? -1 : row.aci, {}, 0, {},
                         1.0, {});
}

void writeDxfLotCallout(QTextStream& s, const Corva::LotCentralCallout::Plan& plan,
                        const Corva::DxfLeaderHandles& handles)
{
    using namespace Corva;
    if (!plan.isValid())
        return;
    const LotCentralCallout::Row& first = plan.rows.first();
    if (plan.style == LotCentralCallout::Style::Frame) {
        if (std::all_of(plan.frame.begin(), plan.frame.end(), finitePoint)) {
            writeCalloutEntityHeader(s, QStringLiteral("LWPOLYLINE"), first);
            writeDxfPair(s, 100, "AcDbPolyline");
            writeDxfPair(s, 90, 4);
            writeDxfPair(s, 70, 1);
            for (const QPointF& p : plan.frame) {
                writeDxfPair(s, 10, p.x());
                writeDxfPair(s, 20, p.y());
            }
        } else {
            ++dxfWriterState().skippedNonFiniteEntities;
        }
    }
    if (!plan.leader.isEmpty()) {
        writeCalloutEntityHeader(s, QStringLiteral("MULTILEADER"), first);
        DxfLeader::write(plan.leader, DxfStreamPairEmitter{s}, handles.multileaderStyle,
                         handles.textStyle, handles.linetype);
    }
    for (const LotCentralCallout::Row& row : plan.rows) {
        std::optional<TextStyleGuard> style;
        if (!row.fontFamily.trimmed().isEmpty())
            style.emplace(DxfTextStyleExport::styleName(row.fontFamily, false, false), false, false,
                          row.fontFamily);
        Corva::DxfTrueColorScope colour(row.color);
        // Centred both ways on the row's ink centre.
        writeDxfTextEntity(s, row.position.x(), row.position.y(), row.height, row.text, row.layer,
                           row.hasAngle ? row.angle : plan.angle, 1, 2,
                           row.color.isValid() ? -1 : row.aci);
    }
}
