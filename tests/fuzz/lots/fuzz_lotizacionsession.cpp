// The urban-layout session reader on any bytes taken as the "lotizacion_dinamica" object of a
// project file. What was read must keep the reader's invariants, write and read back to the
// same object (a saved session reopens as it was), move as a whole, and feed the area table
// and the axis sampler without trouble.
#include "../fuzzsupport.h"
#include "lots/urban/lotizacionareasummary.h"
#include "lots/urban/lotizacionaxisarcs.h"
#include "model/project/lotizacionsession.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool ascendingUnique(const QList<int>& values, qsizetype count)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i) < 0 || values.at(i) >= count)
            return false;
        if (i > 0 && values.at(i) <= values.at(i - 1))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CorvaFuzz::setUpTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return 0;
    Corva::LotizacionSession session = Corva::LotizacionSession::fromJson(doc.object());

    check(session.blockCutFlags.size() == session.blockCuts.size());
    check(session.sidewalkCurbBulges.size() == session.sidewalkCurbs.size());
    check(ascendingUnique(session.streetFrontBaseEdgeIndices, session.baseRing.size()));
    for (const Corva::LotizacionBlock& b : session.blocks) {
        check(ascendingUnique(b.streetFrontEdgeIndices, b.ring.size()));
        check(b.lotGuide.isEmpty() || b.lotGuide.size() == 2);
        check(!b.hasManualRing || b.manualRing.size() >= 3);
    }
    for (const Corva::LotizacionRoadAxis& a : session.roadAxes) {
        check(a.width >= 0.1 && a.width <= 500);
        check(a.bulges.isEmpty() || a.bulges.size() == a.points.size());
        QList<double> widths;
        QList<int> segments;
        const QList<Corva::Vec3> sampled = Corva::lotizacionSampledAxisPoints(a, &widths, &segments);
        check(widths.size() == sampled.size());
        check(sampled.isEmpty() || segments.size() == sampled.size() - 1);
    }

    const QJsonObject written = session.toJson();
    const QJsonObject again = Corva::LotizacionSession::fromJson(written).toJson();
    check(again == written);

    Corva::lotizacionAreaSummary(session);
    session.translate(12.5, -7.25);
    session.toJson();
    return 0;
}
