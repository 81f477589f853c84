#include "model/project/modelruntimestate.h"

#include <atomic>

namespace Corva {

std::int64_t ModelRuntimeState::nextEpoch()
{
    static std::atomic<std::int64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

void ModelRuntimeState::reset()
{
    epoch = nextEpoch();
    revision = 0;
    kind_revisions.fill(0);
    prepared_geometry.reset();
}

void ModelRuntimeState::advance(ModelChanges changes)
{
    if (!changes)
        return;
    ++revision;
    std::array<bool, KindCount> bump{};
    if (changes.testFlag(ModelChange::Structure) || changes.testFlag(ModelChange::All)) {
        bump.fill(true);
    } else {
        if (changes.testFlag(ModelChange::Geometry))
            bump[GeometryKind] = bump[AnnotationKind] = true;
        if (changes.testFlag(ModelChange::Style))
            bump[StyleKind] = true;
        if (changes.testFlag(ModelChange::Annotation))
            bump[StyleKind] = bump[AnnotationKind] = true;
        if (changes.testFlag(ModelChange::Background))
            bump[BackgroundKind] = true;
    }
    for (int k = 0; k < KindCount; ++k) {
        if (bump[k])
            ++kind_revisions[k];
    }
}

} // namespace Corva
