#include "model/project/lotizacionsession.h"

#include "model/file/jsonfieldreaders.h"
#include "model/lotizacion/lotizacionjsonarrays.h"
#include "model/lotizacion/lotizacionring.h"
#include "model/lotizacion/lotizacionvocabulary.h"

#include <QJsonArray>

#include <cmath>

namespace Corva {

using namespace LotizacionJson;

namespace {

void shift(Vec3& p, double dx, double dy)
{
    p.x += dx;
    p.y += dy;
}

void shift(QList<Vec3>& points, double dx, double dy)
{
    for (Vec3& p : points)
        shift(p, dx, dy);
}

void shift(QList<QList<Vec3>>& lists, double dx, double dy)
{
    for (QList<Vec3>& points : lists)
        shift(points, dx, dy);
}

template <typename T>
QJsonArray recordsToJson(const QList<T>& records)
{
    QJsonArray out;
    for (const T& r : records)
        out.append(r.toJson());
    return out;
}

template <typename T>
QList<T> recordsFromJson(const QJsonArray& array)
{
    QList<T> out;
    out.reserve(array.size());
    for (const QJsonValue& v : array)
        out.append(T::fromJson(v.toObject()));
    return out;
}

// Points with finite east and north (the point reader has already dropped the others).
QList<Vec3> planPoints(const QJsonValue& v)
{
    return vec3ArrayFromJson(v.toArray());
}

// Normalised rings of at least three points.
QList<QList<Vec3>> ringsFromJson(const QJsonArray& array)
{
    QList<QList<Vec3>> out;
    for (const QJsonValue& v : array) {
        QList<Vec3> ring = lotizacionNormalizeRing(planPoints(v));
        if (ring.size() >= 3)
            out.append(ring);
    }
    return out;
}

// The automatic layout is written whenever it differs from a new session's, so that every
// setting the user made (aportes, norms, street names, road widths …) survives a reload.
bool autoLayoutIsDefault(const LotizacionAutoLayout& layout)
{
    static const QJsonObject defaults = LotizacionAutoLayout().toJson();
    return layout.toJson() == defaults;
}

} // namespace

bool LotizacionSession::isEmpty() const
{
    return baseRing.isEmpty() && roadAxes.isEmpty() && roadPolygons.isEmpty() &&
           seedBlocks.isEmpty() && blocks.isEmpty() && lots.isEmpty() && remainders.isEmpty();
}

bool LotizacionSession::hasVisibleOverlay() const
{
    return active && !archived && !baseRing.isEmpty();
}

void LotizacionSession::clear()
{
    *this = LotizacionSession();
}

void LotizacionSession::translate(double dx, double dy)
{
    shift(baseRing, dx, dy);
    for (LotizacionRoadAxis& axis : roadAxes)
        shift(axis.points, dx, dy);
    for (LotizacionRoadPreview& road : roadPolygons)
        shift(road.polygon, dx, dy);
    for (LotizacionBlock& block : seedBlocks)
        block.translate(dx, dy);
    for (LotizacionBlock& block : blocks)
        block.translate(dx, dy);
    for (LotizacionLotPreview& lot : lots)
        lot.translate(dx, dy);
    for (LotizacionLotPreview& lot : remainders)
        lot.translate(dx, dy);
    shift(sidewalkRings, dx, dy);
    shift(sidewalkCurbs, dx, dy);
    shift(crosswalkStripes, dx, dy);
    shift(lotMerges, dx, dy);
    shift(blockCuts, dx, dy);
    shift(numberingStarts, dx, dy);
    shift(blockOrderTrace, dx, dy);
    for (LotizacionArc& arc : ochavoArcs)
        shift(arc.center, dx, dy);
    for (LotizacionStreetLabel& label : streetLabels) {
        label.x += dx;
        label.y += dy;
    }
    for (LotizacionBlockZone& zone : blockZones)
        zone.translate(dx, dy);
    for (LotizacionRigidBlock& rigid : rigidBlocks)
        rigid.translate(dx, dy);
    for (QPair<Vec3, Vec3>& merge : blockMerges) {
        shift(merge.first, dx, dy);
        shift(merge.second, dx, dy);
    }
    autoLayout.translate(dx, dy);
}

QJsonObject LotizacionSession::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("base_source_type"), baseSourceType);
    o.insert(QStringLiteral("base_source_id"), baseSourceId);
    o.insert(QStringLiteral("base_display_name"), baseDisplayName);
    o.insert(QStringLiteral("active"), active);
    o.insert(QStringLiteral("archived"), archived);
    o.insert(QStringLiteral("base_ring"), vec3ArrayToJson(baseRing));
    o.insert(QStringLiteral("street_front_base_edge_indices"),
             intArrayToJson(streetFrontBaseEdgeIndices));
    o.insert(QStringLiteral("created_at"), createdAt.toString(Qt::ISODate));
    o.insert(QStringLiteral("updated_at"), updatedAt.toString(Qt::ISODate));
    o.insert(QStringLiteral("road_axes"), recordsToJson(roadAxes));
    o.insert(QStringLiteral("road_polygons"), recordsToJson(roadPolygons));
    o.insert(QStringLiteral("seed_blocks"), recordsToJson(seedBlocks));
    o.insert(QStringLiteral("blocks"), recordsToJson(blocks));
    o.insert(QStringLiteral("lots"), recordsToJson(lots));
    o.insert(QStringLiteral("remainders"), recordsToJson(remainders));
    if (!autoLayoutIsDefault(autoLayout))
        o.insert(QStringLiteral("auto_layout"), autoLayout.toJson());
    if (!sidewalkRings.isEmpty())
        o.insert(QStringLiteral("sidewalk_rings"), ringsToJson(sidewalkRings));
    if (!sidewalkCurbs.isEmpty()) {
        o.insert(QStringLiteral("sidewalk_curbs"), ringsToJson(sidewalkCurbs));
        QJsonArray bulges;
        for (const QList<double>& b : sidewalkCurbBulges)
            bulges.append(doubleArrayToJson(b));
        o.insert(QStringLiteral("sidewalk_curb_bulges"), bulges);
    }
    if (!ochavoArcs.isEmpty()) {
        QJsonArray arcs;
        for (const LotizacionArc& a : ochavoArcs)
            arcs.append(QJsonArray{a.center.x, a.center.y, a.radius, a.startAngle, a.sweepAngle});
        o.insert(QStringLiteral("ochavo_arcs"), arcs);
    }
    if (!lotMerges.isEmpty())
        o.insert(QStringLiteral("lot_merges"), ringsToJson(lotMerges));
    if (!numberingStarts.isEmpty())
        o.insert(QStringLiteral("numbering_starts"), vec3ArrayToJson(numberingStarts));
    if (blockOrderTrace.size() >= 2)
        o.insert(QStringLiteral("block_order_trace"), vec3ArrayToJson(blockOrderTrace));
    if (!blockCuts.isEmpty()) {
        o.insert(QStringLiteral("block_cuts"), ringsToJson(blockCuts));
        QJsonArray flags;
        bool anyFlag = false;
        for (qsizetype i = 0; i < blockCuts.size(); ++i) {
            const int f = i < blockCutFlags.size() ? blockCutFlags.at(i) : 0;
            anyFlag = anyFlag || f != 0;
            flags.append(f);
        }
        if (anyFlag)
            o.insert(QStringLiteral("block_cut_flags"), flags);
    }
    if (!blockZones.isEmpty())
        o.insert(QStringLiteral("block_zones"), recordsToJson(blockZones));
    if (!blockMerges.isEmpty()) {
        QJsonArray merges;
        for (const QPair<Vec3, Vec3>& m : blockMerges)
            merges.append(QJsonArray{m.first.x, m.first.y, m.second.x, m.second.y});
        o.insert(QStringLiteral("block_merges"), merges);
    }
    if (!rigidBlocks.isEmpty())
        o.insert(QStringLiteral("rigid_blocks"), recordsToJson(rigidBlocks));
    if (!crosswalkStripes.isEmpty())
        o.insert(QStringLiteral("crosswalk_stripes"), ringsToJson(crosswalkStripes));
    return o;
}

LotizacionSession LotizacionSession::fromJson(const QJsonObject& o)
{
    LotizacionSession s;
    s.id = FileRead::string(o, QStringLiteral("id"));
    s.baseSourceType = FileRead::string(o, QStringLiteral("base_source_type"));
    s.baseSourceId = FileRead::string(o, QStringLiteral("base_source_id"));
    s.baseDisplayName = FileRead::string(o, QStringLiteral("base_display_name"));
    s.active = FileRead::boolean(o, QStringLiteral("active"), false);
    s.archived = FileRead::boolean(o, QStringLiteral("archived"), false);
    s.baseRing =
        lotizacionNormalizeRing(vec3ArrayFromJson(FileRead::array(o, QStringLiteral("base_ring"))));
    s.streetFrontBaseEdgeIndices = normalizedEdgeIndices(
        intArrayFromJson(FileRead::array(o, QStringLiteral("street_front_base_edge_indices"))),
        s.baseRing.size());
    s.createdAt =
        QDateTime::fromString(FileRead::string(o, QStringLiteral("created_at")), Qt::ISODate);
    s.updatedAt =
        QDateTime::fromString(FileRead::string(o, QStringLiteral("updated_at")), Qt::ISODate);

    s.roadAxes = recordsFromJson<LotizacionRoadAxis>(FileRead::array(o, QStringLiteral("road_axes")));
    s.roadPolygons =
        recordsFromJson<LotizacionRoadPreview>(FileRead::array(o, QStringLiteral("road_polygons")));
    s.seedBlocks = recordsFromJson<LotizacionBlock>(FileRead::array(o, QStringLiteral("seed_blocks")));
    s.blocks = recordsFromJson<LotizacionBlock>(FileRead::array(o, QStringLiteral("blocks")));
    s.lots = recordsFromJson<LotizacionLotPreview>(FileRead::array(o, QStringLiteral("lots")));
    s.remainders =
        recordsFromJson<LotizacionLotPreview>(FileRead::array(o, QStringLiteral("remainders")));

    s.sidewalkRings = ringsFromJson(FileRead::array(o, QStringLiteral("sidewalk_rings")));

    for (const QJsonValue& v : FileRead::array(o, QStringLiteral("block_merges"))) {
        const QJsonArray m = v.toArray();
        if (m.size() < 4)
            continue;
        const auto n = [&m](int i) { return FileRead::numberValue(m.at(i), 0.0); };
        s.blockMerges.append({Vec3{n(0), n(1), 0.0}, Vec3{n(2), n(3), 0.0}});
    }

    for (const QJsonValue& v : FileRead::array(o, QStringLiteral("rigid_blocks"))) {
        LotizacionRigidBlock rigid = LotizacionRigidBlock::fromJson(v.toObject());
        if (rigid.baseRing.size() >= 3)
            s.rigidBlocks.append(rigid);
    }

    for (const QJsonValue& v : FileRead::array(o, QStringLiteral("ochavo_arcs"))) {
        const QJsonArray a = v.toArray();
        if (a.size() < 5)
            continue;
        const auto n = [&a](int i) { return FileRead::numberValue(a.at(i), 0.0); };
        LotizacionArc arc{Vec3{n(0), n(1), 0.0}, n(2), n(3), n(4)};
        if (std::isfinite(arc.center.x) && std::isfinite(arc.center.y) && arc.radius > 0.0)
            s.ochavoArcs.append(arc);
    }

    s.numberingStarts = vec3ArrayFromJson(FileRead::array(o, QStringLiteral("numbering_starts")));
    s.blockOrderTrace = vec3ArrayFromJson(FileRead::array(o, QStringLiteral("block_order_trace")));
    if (s.blockOrderTrace.size() == 1)
        s.blockOrderTrace.clear();

    // Flags follow the positions in the stored array, not those among the accepted cuts.
    const QJsonArray cuts = FileRead::array(o, QStringLiteral("block_cuts"));
    const QJsonArray cutFlags = FileRead::array(o, QStringLiteral("block_cut_flags"));
    for (qsizetype i = 0; i < cuts.size(); ++i) {
        const QList<Vec3> cut = planPoints(cuts.at(i));
        if (cut.size() < 2)
            continue;
        s.blockCuts.append(cut);
        s.blockCutFlags.append(i < cutFlags.size() ? FileRead::integerValue(cutFlags.at(i), 0) : 0);
    }

    for (const QJsonValue& v : FileRead::array(o, QStringLiteral("block_zones"))) {
        const LotizacionBlockZone zone = LotizacionBlockZone::fromJson(v.toObject());
        if (std::isfinite(zone.anchor.x) && std::isfinite(zone.anchor.y))
            s.blockZones.append(zone);
    }

    for (const QJsonValue& v : FileRead::array(o, QStringLiteral("lot_merges"))) {
        const QList<Vec3> merge = planPoints(v);
        if (merge.size() >= 2)
            s.lotMerges.append(merge);
    }

    const QJsonArray curbs = FileRead::array(o, QStringLiteral("sidewalk_curbs"));
    const QJsonArray curbBulges = FileRead::array(o, QStringLiteral("sidewalk_curb_bulges"));
    for (qsizetype i = 0; i < curbs.size(); ++i) {
        const QList<Vec3> curb = planPoints(curbs.at(i));
        if (curb.size() < 2)
            continue;
        QList<double> bulges;
        if (i < curbBulges.size())
            bulges = doubleArrayFromJson(curbBulges.at(i).toArray());
        if (!bulges.isEmpty() && bulges.size() != curb.size())
            bulges.clear();
        s.sidewalkCurbs.append(curb);
        s.sidewalkCurbBulges.append(bulges);
    }

    s.crosswalkStripes = ringsFromJson(FileRead::array(o, QStringLiteral("crosswalk_stripes")));

    if (o.contains(QLatin1String("auto_layout")))
        s.autoLayout =
            LotizacionAutoLayout::fromJson(FileRead::object(o, QStringLiteral("auto_layout")));

    // Older files named blocks after 'Z' with two letters ('AA', 'AB' …); the series now
    // continues 'A1', 'A2' …. Seed blocks keep the names the user's polygons had.
    for (LotizacionBlock& block : s.blocks)
        block.name = lotizacionBlockSeriesMigratedName(block.name);
    for (LotizacionRigidBlock& rigid : s.rigidBlocks)
        rigid.name = lotizacionBlockSeriesMigratedName(rigid.name);
    for (LotizacionLotPreview& lot : s.lots)
        lot.blockName = lotizacionBlockSeriesMigratedName(lot.blockName);
    for (LotizacionLotPreview& lot : s.remainders)
        lot.blockName = lotizacionBlockSeriesMigratedName(lot.blockName);
    return s;
}

} // namespace Corva
