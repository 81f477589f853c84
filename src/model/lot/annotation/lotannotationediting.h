#pragma once

#include "model/lot/annotation/lotannotationdocument.h"
#include "model/lot/annotation/lotannotationeditstate.h"

#include <QList>
#include <QPointF>
#include <QTransform>

#include <memory>
#include <optional>

class QObject;

namespace Corva {
class Lot;
}

namespace Corva::LotAnnotationEditing {

using DocumentPtr = std::shared_ptr<const LotAnnotationDocument>;

// The lot's annotation document as it applies to its current ring: the committed one (remapped
// by vertex QA id when the ring changed since), or a blank one for a lot never adjusted. Null
// when the lot has no usable state (an unusable ring, or QA ids missing or repeated).
//
// Threads: only the GUI thread stores the blank document in the lot's cache member; other
// threads derive into a per-thread cache and never write the lot, so the canvas calls this on
// every lot on the GUI thread before its paint workers read them.
DocumentPtr current(const Lot& lot);

// Commits a state for the lot's current ring; a state made for another lot or ring is ignored.
void apply(Lot& lot, const LotAnnotationEditState& state);

// Gives the lot `newVertices`, the image of its current vertices under `t`, carrying its
// adjustments along. All or nothing: on false the lot keeps its vertices and adjustments.
bool transform(Lot& lot, const QList<Vertex>& newVertices, const QTransform& t);

// While one is alive on a thread, that thread draws committed adjustments only (exports).
class CommittedOnly
{
public:
    CommittedOnly();
    ~CommittedOnly();
    CommittedOnly(const CommittedOnly&) = delete;
    CommittedOnly& operator=(const CommittedOnly&) = delete;
};

// The live preview of a drag on this thread. It applies while its owner lives and the lot's
// document is the one it started from; an empty state clears it.
void setPreview(QObject* owner, const Lot& lot, const std::optional<LotAnnotationEditState>& state);
// Only the owner can clear a preview whose owner is alive.
void clearPreview(const QObject* owner);

// The adjustment in force for an element (kind, index) in a scope: the preview's when it
// applies on this thread, else the committed one.
std::optional<AnnotationManualPlacement> placement(const Lot& lot, int kind, qsizetype index,
                                                   const AnnotationEditScope& scope);
bool isHidden(const Lot& lot, int kind, qsizetype index, const AnnotationEditScope& scope);
// Where to draw an element whose automatic place is `automatic` (lot coordinates).
QPointF adjustedPosition(const Lot& lot, int kind, qsizetype index,
                         const AnnotationEditScope& scope, const QPointF& automatic);
std::optional<double> adjustedAngle(const Lot& lot, int kind, qsizetype index,
                                    const AnnotationEditScope& scope);
std::optional<double> adjustedArcRadius(const Lot& lot, qsizetype vertexIndex,
                                        const AnnotationEditScope& scope);
std::optional<bool> adjustedLeader(const Lot& lot, qsizetype vertexIndex,
                                   const AnnotationEditScope& scope);

} // namespace Corva::LotAnnotationEditing
