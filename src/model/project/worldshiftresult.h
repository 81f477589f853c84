#pragma once

#include <QList>

namespace Corva {

// What a shift of the whole project's world geometry could not carry along.
struct WorldShiftResult
{
    // Lots whose manual label placements could not follow their ring: the moved ring was
    // installed anyway (a lot never stays in the old position) and the placements were kept
    // as they were, so the caller can tell the user or undo.
    QList<int> lotsWithUnmovedPlacements;
    // True when the offset was not a pair of finite numbers: nothing was moved, since such an
    // offset would destroy every coordinate of the project.
    bool offsetRejected = false;
};

} // namespace Corva
