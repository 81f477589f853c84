// The manual annotation adjustments of one lot and the operations that carry them across edits
// of the lot. Points are compared with Qt's fuzzy QPointF equality (per coordinate
// |a - b| * 1e12 <= min(|a|, |b|), or |a - b| <= 1e-12 when either is exactly zero); stored
// values are compared exactly, so "nothing changed" means bit-for-bit equal and keeps the
// revision token.

#include "model/lot/annotation/lotannotationeditstate.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

constexpr double kPi = 3.14159265358979323846;

int kindNumber(AnnotationEditKind k)
{
    return static_cast<int>(k);
}

bool isCentralKind(int k)
{
    return k >= 2 && k <= 7;
}

QString freshVertexId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool sameOptionalDouble(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

bool sameOptionalPoint(const std::optional<QPointF>& a, const std::optional<QPointF>& b)
{
    return a.has_value() == b.has_value() &&
           (!a || (a->x() == b->x() && a->y() == b->y()));
}

// Refuses projective maps and non-finite or singular ones (|det| <= 1e-12).
bool usableAffine(const QTransform& t)
{
    if (t.m13() != 0.0 || t.m23() != 0.0 || t.m33() != 1.0)
        return false;
    if (!std::isfinite(t.m11()) || !std::isfinite(t.m12()) || !std::isfinite(t.m21()) ||
        !std::isfinite(t.m22()) || !std::isfinite(t.dx()) || !std::isfinite(t.dy()))
        return false;
    const double det = t.determinant();
    return std::fabs(det) > 1e-12;
}

QTransform linearPart(const QTransform& t)
{
    return QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0.0, 0.0);
}

} // namespace

bool AnnotationEditScope::isValid() const
{
    return isEditIdentifier(profile, true) && isEditIdentifier(viewport, true) &&
           (viewport.isEmpty() || !profile.isEmpty());
}

bool isEditIdentifier(const QString& s, bool allowEmpty)
{
    if (s.isEmpty())
        return allowEmpty;
    if (s.size() > kMaxEditIdentifierLength)
        return false;
    for (const QChar c : s) {
        if (c.unicode() == 0 || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QByteArray editGeometryFingerprint(const QList<Vertex>& ring)
{
    if (ring.size() < 3 || ring.size() > kMaxEditRingVertices)
        return {};
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    // Adding +0.0 turns a negative zero into a positive one and leaves every other value.
    const auto plain = [](double v) { return v + 0.0; };
    for (const Vertex& v : ring) {
        if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y) || !std::isfinite(v.pos.z) ||
            !std::isfinite(v.bulge) || v.id.size() > 4096)
            return {};
        // A null label is hashed as the empty one: the project file stores both as "", and a
        // fingerprint that told them apart would refuse the lot's own adjustments on reopening.
        if (v.id.isNull())
            out << quint32(0);
        else
            out << v.id;
        out << plain(v.pos.x) << plain(v.pos.y) << plain(v.pos.z) << plain(v.bulge);
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QString centralEditKey(int kind)
{
    return QStringLiteral("central:%1").arg(kind);
}

QString editTargetKey(const AnnotationEditTarget& target)
{
    return QString::number(kindNumber(target.kind)) + QLatin1Char(':') +
           QString::number(target.start.size()) + QLatin1Char(':') + target.start + target.end;
}

QString editPlacementKey(const AnnotationManualPlacement& p)
{
    return QString::number(p.scope.profile.size()) + QLatin1Char(':') + p.scope.profile +
           QString::number(p.scope.viewport.size()) + QLatin1Char(':') + p.scope.viewport +
           editTargetKey(p.target);
}

bool editPlacementValid(const AnnotationManualPlacement& p)
{
    if (!p.scope.isValid() || !isEditIdentifier(p.target.start))
        return false;
    const int kind = kindNumber(p.target.kind);
    if (kind == 1) {
        if (!isEditIdentifier(p.target.end) || p.target.start.compare(p.target.end) >= 0)
            return false;
    } else if (kind >= 0 && kind <= 8) {
        if (!p.target.end.isEmpty())
            return false;
    } else {
        return false;
    }
    if (p.mode != 0 && p.mode != 1)
        return false;
    if (p.position && !finitePoint(*p.position))
        return false;
    if (p.rotation && !std::isfinite(*p.rotation))
        return false;
    if (p.hidden && kind != 0 && kind != 1 && kind != 8)
        return false;
    if (p.arcRadius && (kind != 8 || !std::isfinite(*p.arcRadius) || !(*p.arcRadius > 0.0)))
        return false;
    if (p.leader && kind != 8)
        return false;
    if (!p.position && !p.rotation && !p.hidden && !p.directrix && !p.arcRadius && !p.leader)
        return false;
    if (kind == 7 && !p.directrix)
        return false;
    if (p.directrix) {
        if ((kind != 1 && kind != 7) || p.position || !isEditIdentifier(p.directrix->anchor) ||
            !finitePoint(p.directrix->elbow) || !finitePoint(p.directrix->text) ||
            p.directrix->elbow == p.directrix->text)
            return false;
    }
    return true;
}

bool editPlacementEqual(const AnnotationManualPlacement& a, const AnnotationManualPlacement& b)
{
    if (!(a.target == b.target) || !(a.scope == b.scope) || a.mode != b.mode)
        return false;
    if (!sameOptionalPoint(a.position, b.position) || !sameOptionalDouble(a.rotation, b.rotation) ||
        !sameOptionalDouble(a.arcRadius, b.arcRadius) || a.hidden != b.hidden ||
        a.leader != b.leader)
        return false;
    if (a.directrix.has_value() != b.directrix.has_value())
        return false;
    if (a.directrix) {
        const AnnotationManualDirectrix& x = *a.directrix;
        const AnnotationManualDirectrix& y = *b.directrix;
        return x.anchor == y.anchor && x.pinned == y.pinned && x.elbow.x() == y.elbow.x() &&
               x.elbow.y() == y.elbow.y() && x.text.x() == y.text.x() && x.text.y() == y.text.y();
    }
    return true;
}

void LotAnnotationEditState::renewRevision()
{
    m_revision = std::make_shared<const char>('\0');
}

void LotAnnotationEditState::reindexPlacements()
{
    m_placementIndex.clear();
    for (int i = 0; i < int(m_placements.size()); ++i)
        m_placementIndex.insert(editPlacementKey(m_placements.at(i)), i);
}

bool LotAnnotationEditState::setVertexIds(const QStringList& ids)
{
    QHash<QString, int> index;
    index.reserve(ids.size());
    for (int i = 0; i < int(ids.size()); ++i) {
        if (!isEditIdentifier(ids.at(i)) || index.contains(ids.at(i)))
            return false;
        index.insert(ids.at(i), i);
    }
    m_vertexIds = ids;
    m_vertexIndex = std::move(index);
    return true;
}

std::optional<LotAnnotationEditState> LotAnnotationEditState::create(const QString& lotId,
                                                                     const QList<Vertex>& ring)
{
    if (!isEditIdentifier(lotId))
        return std::nullopt;
    QByteArray fingerprint = editGeometryFingerprint(ring);
    if (fingerprint.isEmpty())
        return std::nullopt;
    LotAnnotationEditState s;
    s.renewRevision();
    s.m_lotId = lotId;
    s.m_geometry = std::move(fingerprint);
    QStringList ids;
    ids.reserve(ring.size());
    for (qsizetype i = 0; i < ring.size(); ++i)
        ids.append(freshVertexId());
    if (!s.setVertexIds(ids))
        return std::nullopt;
    return s;
}

bool LotAnnotationEditState::matches(const QString& lotId, const QList<Vertex>& ring) const
{
    return !m_geometry.isEmpty() && m_lotId == lotId && ring.size() == m_vertexIds.size() &&
           editGeometryFingerprint(ring) == m_geometry;
}

std::optional<AnnotationEditTarget> LotAnnotationEditState::target(int kind,
                                                                   qsizetype index) const
{
    if (isCentralKind(kind)) {
        if (index != 0)
            return std::nullopt;
        return AnnotationEditTarget{static_cast<AnnotationEditKind>(kind), centralEditKey(kind),
                                    QString()};
    }
    if (kind != 0 && kind != 1 && kind != 8)
        return std::nullopt;
    const qsizetype n = m_vertexIds.size();
    if (index < 0 || index >= n)
        return std::nullopt;
    AnnotationEditTarget t{static_cast<AnnotationEditKind>(kind), m_vertexIds.at(index), QString()};
    if (kind == 1) {
        QString other = m_vertexIds.at((index + 1) % n);
        if (other.compare(t.start) < 0)
            std::swap(other, t.start);
        t.end = other;
    }
    return t;
}

bool LotAnnotationEditState::contains(const AnnotationEditTarget& t) const
{
    const int kind = kindNumber(t.kind);
    if (isCentralKind(kind))
        return t.start == centralEditKey(kind) && t.end.isEmpty();
    if (kind == 0 || kind == 8)
        return m_vertexIndex.contains(t.start) && t.end.isEmpty();
    if (kind == 1) {
        const auto i = m_vertexIndex.constFind(t.start);
        const auto j = m_vertexIndex.constFind(t.end);
        if (i == m_vertexIndex.cend() || j == m_vertexIndex.cend() || t.start.compare(t.end) >= 0)
            return false;
        const int n = int(m_vertexIds.size());
        return (*i + 1) % n == *j || (*j + 1) % n == *i;
    }
    return false;
}

bool LotAnnotationEditState::setPlacement(const AnnotationManualPlacement& placement)
{
    if (!editPlacementValid(placement) || !contains(placement.target))
        return false;
    const QString key = editPlacementKey(placement);
    const auto found = m_placementIndex.constFind(key);
    if (found != m_placementIndex.cend()) {
        if (!editPlacementEqual(m_placements.at(*found), placement)) {
            renewRevision();
            m_placements[*found] = placement;
        }
        return true;
    }
    if (m_placements.size() >= kMaxEditPlacements)
        return false;
    renewRevision();
    m_placements.append(placement);
    m_placementIndex.insert(key, int(m_placements.size() - 1));
    return true;
}

std::optional<AnnotationManualPlacement> LotAnnotationEditState::effectivePlacement(
    const AnnotationEditTarget& target, const AnnotationEditScope& scope) const
{
    if (!scope.isValid())
        return std::nullopt;
    AnnotationManualPlacement probe;
    probe.target = target;
    const AnnotationEditScope levels[] = {scope, {scope.profile, QString()}, {}};
    for (const AnnotationEditScope& level : levels) {
        probe.scope = level;
        const auto found = m_placementIndex.constFind(editPlacementKey(probe));
        if (found != m_placementIndex.cend())
            return m_placements.at(*found);
    }
    return std::nullopt;
}

bool LotAnnotationEditState::isHidden(const AnnotationEditTarget& target,
                                      const AnnotationEditScope& scope) const
{
    if (!scope.isValid())
        return false;
    AnnotationManualPlacement probe;
    probe.target = target;
    const AnnotationEditScope levels[] = {scope, {scope.profile, QString()}, {}};
    for (const AnnotationEditScope& level : levels) {
        probe.scope = level;
        const auto found = m_placementIndex.constFind(editPlacementKey(probe));
        if (found != m_placementIndex.cend() && m_placements.at(*found).hidden)
            return *m_placements.at(*found).hidden;
    }
    return false;
}

bool LotAnnotationEditState::setHidden(const AnnotationEditTarget& target,
                                       const AnnotationEditScope& scope, bool hidden)
{
    const int kind = kindNumber(target.kind);
    if (kind != 0 && kind != 1 && kind != 8)
        return false;
    AnnotationManualPlacement p = effectivePlacement(target, scope).value_or(AnnotationManualPlacement{});
    p.target = target;
    p.scope = scope;
    p.hidden = hidden;
    return setPlacement(p);
}

bool LotAnnotationEditState::reset(const AnnotationEditTarget& target,
                                   const AnnotationEditScope& scope)
{
    for (qsizetype i = 0; i < m_placements.size(); ++i) {
        const AnnotationManualPlacement& p = m_placements.at(i);
        if (p.target == target && p.scope == scope) {
            m_placements.removeAt(i);
            renewRevision();
            reindexPlacements();
            return true;
        }
    }
    return false;
}

void LotAnnotationEditState::resetScope(const AnnotationEditScope& scope)
{
    const qsizetype removed = m_placements.removeIf(
        [&scope](const AnnotationManualPlacement& p) { return p.scope == scope; });
    if (removed > 0) {
        renewRevision();
        reindexPlacements();
    }
}

bool LotAnnotationEditState::remap(const QList<Vertex>& oldRing, const QList<Vertex>& newRing,
                                   const QList<int>& sources, const QStringList& newIds)
{
    QByteArray fingerprint = editGeometryFingerprint(newRing);
    if (!matches(m_lotId, oldRing) || fingerprint.isEmpty())
        return false;
    if (sources.size() != newRing.size() || (!newIds.isEmpty() && newIds.size() != newRing.size()))
        return false;
    const qsizetype oldCount = m_vertexIds.size();
    QList<bool> used(oldCount, false);
    QStringList ids;
    QSet<QString> seen;
    ids.reserve(newRing.size());
    for (qsizetype j = 0; j < sources.size(); ++j) {
        const int e = sources.at(j);
        QString id;
        if (e == -1) {
            id = newIds.isEmpty() ? freshVertexId() : newIds.at(j);
        } else if (e >= 0 && e < oldCount) {
            if (used.at(e))
                return false;
            used[e] = true;
            id = m_vertexIds.at(e);
        } else {
            return false;
        }
        if (!isEditIdentifier(id) || seen.contains(id))
            return false;
        seen.insert(id);
        ids.append(id);
    }
    if (fingerprint == m_geometry && ids == m_vertexIds)
        return true;
    LotAnnotationEditState next = *this;
    next.renewRevision();
    if (!next.setVertexIds(ids))
        return false;
    next.m_geometry = std::move(fingerprint);
    next.m_placements.removeIf(
        [&next](const AnnotationManualPlacement& p) { return !next.contains(p.target); });
    next.reindexPlacements();
    *this = std::move(next);
    return true;
}

bool LotAnnotationEditState::transform(const QList<Vertex>& oldRing, const QList<Vertex>& newRing,
                                       const QTransform& t)
{
    if (!matches(m_lotId, oldRing) || oldRing.size() != newRing.size() || !usableAffine(t))
        return false;
    QByteArray fingerprint = editGeometryFingerprint(newRing);
    if (fingerprint.isEmpty())
        return false;
    const double det = t.determinant();
    const double f = t.m11() * t.m11() + t.m12() * t.m12();
    const double g = t.m21() * t.m21() + t.m22() * t.m22();
    const double m = std::max(f, g);
    const bool similarity = std::fabs(f - g) <= m * 1e-12 &&
                            std::fabs(t.m11() * t.m21() + t.m12() * t.m22()) <= m * 1e-12;
    for (qsizetype i = 0; i < oldRing.size(); ++i) {
        const Vertex& a = oldRing.at(i);
        const Vertex& b = newRing.at(i);
        if (!(t.map(QPointF(a.pos.x, a.pos.y)) == QPointF(b.pos.x, b.pos.y)))
            return false;
        if (a.id != b.id || a.pos.z != b.pos.z)
            return false;
        const double expectedBulge = det < 0.0 ? -a.bulge : a.bulge;
        if (b.bulge != expectedBulge)
            return false;
        if (a.bulge != 0.0 && !similarity)
            return false;
    }
    const QTransform linear = linearPart(t);
    const double radiusScale = std::sqrt(std::fabs(det));
    LotAnnotationEditState next = *this;
    bool changed = fingerprint != m_geometry;
    for (AnnotationManualPlacement& p : next.m_placements) {
        const AnnotationManualPlacement before = p;
        if (p.position)
            p.position = p.mode == 1 ? t.map(*p.position) : linear.map(*p.position);
        if (p.rotation) {
            const double r = std::remainder(*p.rotation, 360.0) * kPi / 180.0;
            const QPointF d = linear.map(QPointF(std::cos(r), std::sin(r)));
            if (!finitePoint(d) || (d.x() == 0.0 && d.y() == 0.0))
                return false;
            p.rotation = std::atan2(d.y(), d.x()) * 180.0 / kPi;
        }
        if (p.directrix) {
            p.directrix->elbow = t.map(p.directrix->elbow);
            p.directrix->text = t.map(p.directrix->text);
        }
        if (p.arcRadius)
            p.arcRadius = *p.arcRadius * radiusScale;
        if (!editPlacementValid(p))
            return false;
        changed = changed || !editPlacementEqual(before, p);
    }
    if (!changed)
        return true;
    next.m_geometry = std::move(fingerprint);
    next.renewRevision();
    *this = std::move(next);
    return true;
}

bool LotAnnotationEditState::importDirectrices(const QList<Vertex>& ring,
                                               const QHash<QString, DirectrixOverride>& overrides,
                                               const AnnotationEditScope& scope)
{
    if (!matches(m_lotId, ring) || !scope.isValid() || overrides.size() > kMaxEditPlacements)
        return false;
    QHash<QString, int> position;
    QSet<QString> ambiguous;
    for (int i = 0; i < int(ring.size()); ++i) {
        const QString& label = ring.at(i).id;
        if (position.contains(label))
            ambiguous.insert(label);
        else
            position.insert(label, i);
    }
    QStringList keys = overrides.keys();
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    LotAnnotationEditState next = *this;
    for (const QString& key : keys) {
        const DirectrixOverride& o = overrides.value(key);
        if (o.anchor_vertex_id != key || ambiguous.contains(key) || !position.contains(key))
            return false;
        const auto side = next.target(1, position.value(key));
        if (!side)
            return false;
        AnnotationManualPlacement p;
        p.target = *side;
        p.scope = scope;
        p.mode = 1;
        p.directrix = AnnotationManualDirectrix{key, o.elbow, o.text_anchor, o.pinned};
        if (!next.setPlacement(p))
            return false;
    }
    *this = std::move(next);
    return true;
}

} // namespace Corva
