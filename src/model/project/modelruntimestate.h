#pragma once

#include "model/project/modelchange.h"
#include "model/maps/preparedbaserendercache.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Corva {

// Runtime identity and change counters of one project instance. Never copied: a copy, a move
// or a reset starts a new epoch, so a cache built for another instance or an earlier state
// always misses.
struct ModelRuntimeState
{
    // Counter indices of kind_revisions.
    enum Kind : int {
        GeometryKind = 0,
        StructureKind = 1,
        StyleKind = 2,
        AnnotationKind = 3,
        BackgroundKind = 4,
        KindCount = 5,
    };

    std::int64_t epoch = nextEpoch();
    std::uint64_t revision = 0;
    std::array<std::uint64_t, KindCount> kind_revisions{};
    // Created by the first (const) Project::preparedGeometry call.
    mutable std::shared_ptr<PreparedBaseRenderCache> prepared_geometry;

    // Process-wide, starts at 1, +1 per call, safe from any thread.
    static std::int64_t nextEpoch();

    // A new epoch, zero counters, no prepared cache.
    void reset();
    // Advances the counters as markDirty describes; an empty set changes nothing.
    void advance(ModelChanges changes);
};

} // namespace Corva
