// Which annotation document is in force for a lot. Freshness is decided by identity, not
// content: the lot's vertex list data block (with its size) and the stored document's address.
// Cache entries hold the vertex list and the source document by value, so a freed and reused
// block can never pass for the one an entry was made for.

#include "model/lot/annotation/lotannotationediting.h"

#include "core/guithread.h"
#include "model/lot/lot.h"

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <cmath>

namespace Corva::LotAnnotationEditing {

namespace {

struct Prepared
{
    QList<Vertex> vertices;
    DocumentPtr source;
    DocumentPtr document;
};

constexpr int kPreparedCost = 128;

struct ThreadState
{
    QCache<QString, Prepared> prepared{kPreparedCost};
    QPointer<QObject> previewOwner;
    std::weak_ptr<const LotAnnotationDocument> previewBase;
    std::optional<LotAnnotationEditState> preview;
    int committedOnlyDepth = 0;
};

ThreadState& threadState()
{
    thread_local ThreadState state;
    return state;
}

bool sameBlock(const QList<Vertex>& a, const QList<Vertex>& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

DocumentPtr storedSource(const Lot& lot)
{
    return lot.annotation_document ? lot.annotation_document : lot.annotation_document_cache;
}

std::optional<LotAnnotationEditState> derive(const Lot& lot, const DocumentPtr& source)
{
    if (!source)
        return LotAnnotationEditState::create(lot.uuid, lot.vertices);
    QHash<QUuid, int> sourceIndex;
    sourceIndex.reserve(source->vertices.size());
    bool usable = true;
    for (int i = 0; i < int(source->vertices.size()); ++i) {
        const QUuid& id = source->vertices.at(i).qa_vertex_id;
        if (id.isNull() || sourceIndex.contains(id)) {
            usable = false;
            break;
        }
        sourceIndex.insert(id, i);
    }
    QList<int> sources;
    QStringList keys;
    QSet<QUuid> seen;
    sources.reserve(lot.vertices.size());
    keys.reserve(lot.vertices.size());
    for (const Vertex& v : lot.vertices) {
        if (v.qa_vertex_id.isNull() || seen.contains(v.qa_vertex_id))
            return std::nullopt;
        seen.insert(v.qa_vertex_id);
        sources.append(sourceIndex.value(v.qa_vertex_id, -1));
        keys.append(v.qa_vertex_id.toString(QUuid::WithoutBraces));
    }
    if (!usable)
        return std::nullopt;
    LotAnnotationEditState state = source->state;
    if (!state.remap(source->vertices, lot.vertices, sources, keys))
        return std::nullopt;
    return state;
}

// The state drawing uses on this thread: the preview when it applies, else the document's.
const LotAnnotationEditState* stateInForce(const ThreadState& ts, const DocumentPtr& doc)
{
    if (ts.committedOnlyDepth == 0 && ts.preview && !ts.previewOwner.isNull()) {
        const DocumentPtr base = ts.previewBase.lock();
        if (base && base == doc)
            return &*ts.preview;
    }
    return &doc->state;
}

} // namespace

DocumentPtr current(const Lot& lot)
{
    const DocumentPtr source = storedSource(lot);
    if (source && source->state.lotId() == lot.uuid && sameBlock(source->vertices, lot.vertices))
        return source;

    ThreadState& ts = threadState();
    if (const Prepared* entry = ts.prepared.object(lot.uuid)) {
        if (sameBlock(entry->vertices, lot.vertices) && entry->source == source)
            return entry->document;
    }

    const std::optional<LotAnnotationEditState> state = derive(lot, source);
    DocumentPtr result;
    if (state) {
        if (source && state->sameRevision(source->state))
            result = source;
        else
            result = std::make_shared<const LotAnnotationDocument>(
                LotAnnotationDocument{*state, lot.vertices});
    }
    // Only the thread that owns the project writes into a lot; workers keep their result in
    // their own cache below.
    DocumentPtr entrySource = source;
    if (!lot.annotation_document && isGuiThread()) {
        lot.annotation_document_cache = result;
        entrySource = result;
    }
    ts.prepared.insert(lot.uuid, new Prepared{lot.vertices, entrySource, result}, 1);
    return result;
}

void apply(Lot& lot, const LotAnnotationEditState& state)
{
    if (!state.matches(lot.uuid, lot.vertices))
        return;
    lot.annotation_document =
        std::make_shared<const LotAnnotationDocument>(LotAnnotationDocument{state, lot.vertices});
}

bool transform(Lot& lot, const QList<Vertex>& newVertices, const QTransform& t)
{
    if (t.m13() != 0.0 || t.m23() != 0.0 || t.m33() != 1.0 || !std::isfinite(t.m11()) ||
        !std::isfinite(t.m12()) || !std::isfinite(t.m21()) || !std::isfinite(t.m22()) ||
        !std::isfinite(t.dx()) || !std::isfinite(t.dy()))
        return false;
    const double det = t.determinant();
    if (!(std::fabs(det) > 1e-12))
        return false;
    if (!lot.annotation_document) {
        lot.setVertices(newVertices);
        return true;
    }
    const DocumentPtr doc = current(lot);
    if (!doc)
        return false;
    LotAnnotationEditState state = doc->state;
    if (newVertices.size() != lot.vertices.size())
        return false;
    QList<Vertex> mapped = lot.vertices;
    QList<int> identity;
    identity.reserve(mapped.size());
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        Vertex& v = mapped[i];
        const QPointF p = t.map(QPointF(v.pos.x, v.pos.y));
        v.pos.x = p.x();
        v.pos.y = p.y();
        if (det < 0.0)
            v.bulge = -v.bulge;
        const Vertex& target = newVertices.at(i);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) ||
            !(std::hypot(p.x() - target.pos.x, p.y() - target.pos.y) <= 1e-6) ||
            v.qa_vertex_id != target.qa_vertex_id || v.id != target.id ||
            v.pos.z != target.pos.z || v.bulge != target.bulge)
            return false;
        identity.append(int(i));
    }
    if (!state.transform(lot.vertices, mapped, t) ||
        !state.remap(mapped, newVertices, identity, QStringList()))
        return false;
    lot.setVertices(newVertices);
    apply(lot, state);
    return true;
}

CommittedOnly::CommittedOnly()
{
    ++threadState().committedOnlyDepth;
}

CommittedOnly::~CommittedOnly()
{
    --threadState().committedOnlyDepth;
}

void setPreview(QObject* owner, const Lot& lot, const std::optional<LotAnnotationEditState>& state)
{
    if (!owner || !state) {
        clearPreview(owner);
        return;
    }
    ThreadState& ts = threadState();
    ts.previewOwner = owner;
    ts.previewBase = current(lot);
    ts.preview = state;
}

void clearPreview(const QObject* owner)
{
    ThreadState& ts = threadState();
    if (!ts.previewOwner.isNull() && ts.previewOwner.data() != owner)
        return;
    ts.previewOwner.clear();
    ts.previewBase.reset();
    ts.preview.reset();
}

std::optional<AnnotationManualPlacement> placement(const Lot& lot, int kind, qsizetype index,
                                                   const AnnotationEditScope& scope)
{
    const DocumentPtr doc = current(lot);
    if (!doc)
        return std::nullopt;
    const LotAnnotationEditState* state = stateInForce(threadState(), doc);
    if (state->placements().isEmpty())
        return std::nullopt;
    const auto target = doc->state.target(kind, index);
    if (!target)
        return std::nullopt;
    return state->effectivePlacement(*target, scope);
}

bool isHidden(const Lot& lot, int kind, qsizetype index, const AnnotationEditScope& scope)
{
    const DocumentPtr doc = current(lot);
    if (!doc)
        return false;
    const LotAnnotationEditState* state = stateInForce(threadState(), doc);
    if (state->placements().isEmpty())
        return false;
    const auto target = doc->state.target(kind, index);
    return target && state->isHidden(*target, scope);
}

QPointF adjustedPosition(const Lot& lot, int kind, qsizetype index,
                         const AnnotationEditScope& scope, const QPointF& automatic)
{
    const auto p = placement(lot, kind, index, scope);
    if (!p)
        return automatic;
    if (p->directrix && p->directrix->pinned)
        return p->directrix->text;
    if (p->position) {
        const QPointF q = p->mode == 1 ? *p->position : automatic + *p->position;
        if (std::isfinite(q.x()) && std::isfinite(q.y()))
            return q;
    }
    return automatic;
}

std::optional<double> adjustedAngle(const Lot& lot, int kind, qsizetype index,
                                    const AnnotationEditScope& scope)
{
    const auto p = placement(lot, kind, index, scope);
    return p ? p->rotation : std::nullopt;
}

std::optional<double> adjustedArcRadius(const Lot& lot, qsizetype vertexIndex,
                                        const AnnotationEditScope& scope)
{
    const auto p = placement(lot, int(AnnotationEditKind::VertexAngle), vertexIndex, scope);
    return p ? p->arcRadius : std::nullopt;
}

std::optional<bool> adjustedLeader(const Lot& lot, qsizetype vertexIndex,
                                   const AnnotationEditScope& scope)
{
    const auto p = placement(lot, int(AnnotationEditKind::VertexAngle), vertexIndex, scope);
    return p ? p->leader : std::nullopt;
}

} // namespace Corva::LotAnnotationEditing
