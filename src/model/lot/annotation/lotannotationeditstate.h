#pragma once

#include "core/vertex.h"
#include "model/lot/directrixoverride.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>

namespace Corva {

// The annotation elements of one lot that the user can adjust by hand. The numbers are the
// values stored in the project file.
enum class AnnotationEditKind : std::int32_t {
    VertexLabel = 0,
    SideDistance = 1,
    CentralOwner = 2,
    CentralName = 3,
    CentralArea = 4,
    CentralPerimeter = 5,
    CentralCallout = 6,
    CentralCalloutLeader = 7,
    VertexAngle = 8,
};

// Identity of one element, independent of vertex indices: a vertex id (kinds 0 and 8), the
// two vertex ids of a side, smaller first (kind 1), or the central key "central:<kind>".
struct AnnotationEditTarget
{
    AnnotationEditKind kind = AnnotationEditKind::VertexLabel;
    QString start;
    QString end;

    friend bool operator==(const AnnotationEditTarget&, const AnnotationEditTarget&) = default;
};

// Where an adjustment applies: the whole lot (both empty), one annotation profile, or one sheet
// viewport under a profile. Lookups fall back from viewport to profile to lot.
struct AnnotationEditScope
{
    QString profile;
    QString viewport;

    bool isValid() const;
    friend bool operator==(const AnnotationEditScope&, const AnnotationEditScope&) = default;
};

struct AnnotationManualDirectrix
{
    QString anchor; // label of the vertex the leader belongs to
    QPointF elbow;  // lot coordinates
    QPointF text;   // lot coordinates; for the callout leader, its end on the lot boundary
    bool pinned = false;
};

// One manual adjustment; an unset optional means that aspect keeps its automatic value.
struct AnnotationManualPlacement
{
    AnnotationEditTarget target;
    AnnotationEditScope scope;
    // 0: `position` is an offset from the automatic position; 1: an absolute lot point.
    std::int32_t mode = 0;
    std::optional<QPointF> position;
    std::optional<double> rotation; // degrees
    std::optional<bool> hidden;
    std::optional<AnnotationManualDirectrix> directrix;
    std::optional<double> arcRadius; // vertex angles only
    std::optional<bool> leader;      // vertex angles only: leader forced on or off
};

// One manually adjusted element as the editable layout reports it (lot coordinates).
struct AnnotationManualPresentation
{
    AnnotationEditTarget target;
    std::int32_t index = 0;
    QString text;
    QPointF position;
    std::optional<double> rotation;
    QList<QPointF> leader;
};

// Limits shared by the state and its readers.
inline constexpr int kMaxEditIdentifierLength = 128;
inline constexpr qsizetype kMaxEditPlacements = 100000;
inline constexpr qsizetype kMaxEditRingVertices = 100000;

// At most 128 UTF-16 units, none of them U+0000 or a control character; `allowEmpty` decides
// whether the empty string passes.
bool isEditIdentifier(const QString& s, bool allowEmpty = false);

// SHA-256 over the ring's labels and x, y, z, bulge in Qt 6.0 data-stream form (little-endian,
// negative zero written as zero, a null label as the empty one), as 64 lower-case hexadecimal
// characters. Empty for fewer
// than 3 or more than 100,000 vertices, a non-finite number or a label over 4,096 units.
QByteArray editGeometryFingerprint(const QList<Vertex>& ring);

// "central:<kind>", the start key of the central kinds 2 to 7.
QString centralEditKey(int kind);
QString editTargetKey(const AnnotationEditTarget& target);
QString editPlacementKey(const AnnotationManualPlacement& placement);
bool editPlacementValid(const AnnotationManualPlacement& placement);
// Exact equality (doubles with ==).
bool editPlacementEqual(const AnnotationManualPlacement& a, const AnnotationManualPlacement& b);

// The manual annotation adjustments of one lot. A plain value: copies share their containers
// and the revision token. Every mutating operation succeeds whole or leaves the state exactly
// as it was and returns false; an operation that changes content gives the state a fresh
// revision token, one that changes nothing keeps it, so a drag can commit only onto the state
// it started from.
class LotAnnotationEditState
{
public:
    LotAnnotationEditState() = default;

    // A blank state for a lot: one fresh random id per vertex, no placements. None for an
    // unusable lot id or ring.
    static std::optional<LotAnnotationEditState> create(const QString& lotId,
                                                        const QList<Vertex>& ring);

    bool matches(const QString& lotId, const QList<Vertex>& ring) const;
    std::optional<AnnotationEditTarget> target(int kind, qsizetype index) const;
    bool contains(const AnnotationEditTarget& target) const;

    bool setPlacement(const AnnotationManualPlacement& placement);
    bool setHidden(const AnnotationEditTarget& target, const AnnotationEditScope& scope,
                   bool hidden);
    std::optional<AnnotationManualPlacement> effectivePlacement(
        const AnnotationEditTarget& target, const AnnotationEditScope& scope) const;
    bool isHidden(const AnnotationEditTarget& target, const AnnotationEditScope& scope) const;
    bool reset(const AnnotationEditTarget& target, const AnnotationEditScope& scope);
    void resetScope(const AnnotationEditScope& scope);

    // Follows a change of the ring's vertices: `sources` gives, per new vertex, its position in
    // the old ring or -1 for a new one; `newIds` is empty or gives the id of each new vertex.
    bool remap(const QList<Vertex>& oldRing, const QList<Vertex>& newRing,
               const QList<int>& sources, const QStringList& newIds);
    // Follows an affine map of the whole lot: positions, angles, leaders and radii move with it.
    bool transform(const QList<Vertex>& oldRing, const QList<Vertex>& newRing,
                   const QTransform& t);
    // Turns the lot's saved directrices into side placements of one scope.
    bool importDirectrices(const QList<Vertex>& ring,
                           const QHash<QString, DirectrixOverride>& overrides,
                           const AnnotationEditScope& scope);

    QJsonObject toJson() const;
    static std::optional<LotAnnotationEditState> fromJson(const QJsonObject& object,
                                                          const QString& lotId,
                                                          const QList<Vertex>& ring);
    QJsonArray extendedPlacementsJson() const;
    bool importExtendedPlacements(const QJsonArray& array);

    const QString& lotId() const { return m_lotId; }
    const QByteArray& geometry() const { return m_geometry; }
    const QStringList& vertexIds() const { return m_vertexIds; }
    const QList<AnnotationManualPlacement>& placements() const { return m_placements; }
    // True when both states carry the same revision token (and so the same content).
    bool sameRevision(const LotAnnotationEditState& other) const
    {
        return m_revision == other.m_revision;
    }

private:
    void renewRevision();
    void reindexPlacements();
    bool setVertexIds(const QStringList& ids);

    std::shared_ptr<const char> m_revision;
    QString m_lotId;
    QByteArray m_geometry;
    QStringList m_vertexIds;
    QHash<QString, int> m_vertexIndex;
    QList<AnnotationManualPlacement> m_placements;
    QHash<QString, int> m_placementIndex;
};

} // namespace Corva
