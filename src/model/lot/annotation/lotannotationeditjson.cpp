#include "model/lot/annotation/lotannotationeditjson.h"

#include <QSet>

#include <cmath>

namespace Corva {

namespace {

using namespace Qt::StringLiterals;

bool finiteNumber(const QJsonValue& v)
{
    return v.isDouble() && std::isfinite(v.toDouble());
}

} // namespace

QJsonArray editPointJson(const QPointF& p)
{
    return QJsonArray{p.x(), p.y()};
}

std::optional<QPointF> editReadPoint(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray a = value.toArray();
    if (a.size() != 2 || !finiteNumber(a.at(0)) || !finiteNumber(a.at(1)))
        return std::nullopt;
    return QPointF(a.at(0).toDouble(), a.at(1).toDouble());
}

bool editKeysExactly(const QJsonObject& o, std::initializer_list<const char*> required,
                     std::initializer_list<const char*> optional)
{
    for (const char* k : required) {
        if (!o.contains(QLatin1String(k)))
            return false;
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (const char* k : required)
            known = known || it.key() == QLatin1String(k);
        for (const char* k : optional)
            known = known || it.key() == QLatin1String(k);
        if (!known)
            return false;
    }
    return true;
}

QJsonObject editPlacementJson(const AnnotationManualPlacement& p)
{
    QJsonObject o{{"kind"_L1, static_cast<int>(p.target.kind)},
                  {"start"_L1, p.target.start},
                  {"end"_L1, p.target.end},
                  {"profile"_L1, p.scope.profile},
                  {"viewport"_L1, p.scope.viewport},
                  {"mode"_L1, static_cast<int>(p.mode)}};
    if (p.hidden)
        o.insert("hidden"_L1, *p.hidden);
    if (p.position)
        o.insert("position"_L1, editPointJson(*p.position));
    if (p.rotation)
        o.insert("rotation"_L1, *p.rotation);
    if (p.directrix) {
        o.insert("directrix"_L1, QJsonObject{{"anchor"_L1, p.directrix->anchor},
                                             {"elbow"_L1, editPointJson(p.directrix->elbow)},
                                             {"text"_L1, editPointJson(p.directrix->text)},
                                             {"pinned"_L1, p.directrix->pinned}});
    }
    if (p.arcRadius)
        o.insert("arc_radius"_L1, *p.arcRadius);
    if (p.leader)
        o.insert("leader"_L1, *p.leader);
    return o;
}

std::optional<AnnotationManualPlacement> editPlacementFromJson(const QJsonValue& value,
                                                               int highestKind,
                                                               bool hiddenAccepted)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    if (!editKeysExactly(o, {"kind", "start", "end", "profile", "viewport", "mode"},
                         {"position", "rotation", "directrix", "hidden", "arc_radius", "leader"}))
        return std::nullopt;
    for (const char* k : {"start", "end", "profile", "viewport"}) {
        if (!o.value(QLatin1String(k)).isString())
            return std::nullopt;
    }
    const QJsonValue kind = o.value("kind"_L1);
    if (!kind.isDouble())
        return std::nullopt;
    const double k = kind.toDouble();
    if (!(k >= 0.0 && k <= double(highestKind)) || std::floor(k) != k)
        return std::nullopt;
    const QJsonValue mode = o.value("mode"_L1);
    if (!mode.isDouble() || (mode.toDouble() != 0.0 && mode.toDouble() != 1.0))
        return std::nullopt;

    AnnotationManualPlacement p;
    p.target.kind = static_cast<AnnotationEditKind>(int(k));
    p.target.start = o.value("start"_L1).toString();
    p.target.end = o.value("end"_L1).toString();
    p.scope.profile = o.value("profile"_L1).toString();
    p.scope.viewport = o.value("viewport"_L1).toString();
    p.mode = mode.toDouble() == 1.0 ? 1 : 0;
    if (o.contains("hidden"_L1)) {
        const QJsonValue h = o.value("hidden"_L1);
        if (!hiddenAccepted || !h.isBool())
            return std::nullopt;
        p.hidden = h.toBool();
    }
    if (o.contains("position"_L1)) {
        p.position = editReadPoint(o.value("position"_L1));
        if (!p.position)
            return std::nullopt;
    }
    if (o.contains("rotation"_L1)) {
        if (!o.value("rotation"_L1).isDouble())
            return std::nullopt;
        p.rotation = o.value("rotation"_L1).toDouble();
    }
    if (o.contains("directrix"_L1)) {
        const QJsonValue d = o.value("directrix"_L1);
        if (!d.isObject())
            return std::nullopt;
        const QJsonObject dir = d.toObject();
        if (!editKeysExactly(dir, {"anchor", "elbow", "text", "pinned"}) ||
            !dir.value("anchor"_L1).isString() || !dir.value("pinned"_L1).isBool())
            return std::nullopt;
        const auto elbow = editReadPoint(dir.value("elbow"_L1));
        const auto text = editReadPoint(dir.value("text"_L1));
        if (!elbow || !text)
            return std::nullopt;
        p.directrix = AnnotationManualDirectrix{dir.value("anchor"_L1).toString(), *elbow, *text,
                                                dir.value("pinned"_L1).toBool()};
    }
    if (o.contains("arc_radius"_L1)) {
        if (!o.value("arc_radius"_L1).isDouble())
            return std::nullopt;
        p.arcRadius = o.value("arc_radius"_L1).toDouble();
    }
    if (o.contains("leader"_L1)) {
        if (!o.value("leader"_L1).isBool())
            return std::nullopt;
        p.leader = o.value("leader"_L1).toBool();
    }
    return p;
}

QJsonObject LotAnnotationEditState::toJson() const
{
    QJsonArray placements;
    bool anyHidden = false;
    for (const AnnotationManualPlacement& p : m_placements) {
        if (p.target.kind == AnnotationEditKind::VertexAngle)
            continue;
        anyHidden = anyHidden || p.hidden.has_value();
        placements.append(editPlacementJson(p));
    }
    return QJsonObject{{"schema"_L1, anyHidden ? 2 : 1},
                       {"lot"_L1, m_lotId},
                       {"geometry"_L1, QString::fromLatin1(m_geometry)},
                       {"vertices"_L1, QJsonArray::fromStringList(m_vertexIds)},
                       {"placements"_L1, placements}};
}

std::optional<LotAnnotationEditState> LotAnnotationEditState::fromJson(const QJsonObject& o,
                                                                       const QString& lotId,
                                                                       const QList<Vertex>& ring)
{
    if (!editKeysExactly(o, {"schema", "lot", "geometry", "vertices", "placements"}))
        return std::nullopt;
    const QJsonValue schema = o.value("schema"_L1);
    if (!schema.isDouble() || (schema.toDouble() != 1.0 && schema.toDouble() != 2.0))
        return std::nullopt;
    const QJsonValue lot = o.value("lot"_L1);
    if (!lot.isString() || lot.toString() != lotId || !isEditIdentifier(lotId))
        return std::nullopt;
    const QJsonValue geometry = o.value("geometry"_L1);
    const QJsonValue vertices = o.value("vertices"_L1);
    const QJsonValue placements = o.value("placements"_L1);
    if (!geometry.isString() || !vertices.isArray() || !placements.isArray())
        return std::nullopt;
    QByteArray fingerprint = editGeometryFingerprint(ring);
    if (fingerprint.isEmpty() || geometry.toString().toLatin1() != fingerprint)
        return std::nullopt;
    const QJsonArray ids = vertices.toArray();
    const QJsonArray list = placements.toArray();
    if (ids.size() != ring.size() || list.size() > kMaxEditPlacements)
        return std::nullopt;

    LotAnnotationEditState s;
    s.renewRevision();
    s.m_lotId = lotId;
    s.m_geometry = std::move(fingerprint);
    QStringList idList;
    idList.reserve(ids.size());
    for (const QJsonValue& v : ids) {
        if (!v.isString())
            return std::nullopt;
        idList.append(v.toString());
    }
    if (!s.setVertexIds(idList))
        return std::nullopt;
    const bool hiddenAccepted = schema.toDouble() == 2.0;
    for (const QJsonValue& v : list) {
        const auto p = editPlacementFromJson(v, 7, hiddenAccepted);
        const qsizetype before = s.m_placements.size();
        if (!p || !s.setPlacement(*p) || s.m_placements.size() != before + 1)
            return std::nullopt;
    }
    return s;
}

QJsonArray LotAnnotationEditState::extendedPlacementsJson() const
{
    QJsonArray a;
    for (const AnnotationManualPlacement& p : m_placements) {
        if (p.target.kind == AnnotationEditKind::VertexAngle)
            a.append(editPlacementJson(p));
    }
    return a;
}

bool LotAnnotationEditState::importExtendedPlacements(const QJsonArray& array)
{
    if (array.size() > kMaxEditPlacements)
        return false;
    LotAnnotationEditState next = *this;
    for (const QJsonValue& v : array) {
        const auto p = editPlacementFromJson(v, 8, true);
        const qsizetype before = next.m_placements.size();
        if (!p || p->target.kind != AnnotationEditKind::VertexAngle || !next.setPlacement(*p) ||
            next.m_placements.size() != before + 1)
            return false;
    }
    if (next.m_placements.size() != m_placements.size())
        *this = std::move(next);
    return true;
}

} // namespace Corva
