#include "mainwindow/documents/pendinginteractions.h"

namespace Corva {

namespace {

int take(bool& flag)
{
    const bool was = flag;
    flag = false;
    return was ? 1 : 0;
}

} // namespace

int PendingInteractions::clearCommandFlags()
{
    int n = take(join) + take(explode) + take(baseUnion) + take(supportCalloutPlacement);
    supportPointIndex = -1;
    n += take(roadAxisTrace);
    n += take(blockSplitTrace);
    blockSplitTarget.clear();
    n += take(parallelRoadEdgePick) + take(parallelRoadSidePick);
    parallelRoadTarget.clear();
    parallelRoadEdgeIndex = -1;
    n += take(blockAxisTrace);
    blockAxisTarget.clear();
    n += take(blockOrderTrace);
    return n;
}

int PendingInteractions::cancelAll()
{
    int n = 0;
    if (take(contextMove)) {
        contextMoveStartKind.clear();
        contextMoveStartId.clear();
        ++n;
    }
    if (take(layerContextAction)) {
        layerContextActionName.clear();
        ++n;
    }
    return n + clearCommandFlags();
}

QString pendingInteractionsCancelledMessage(int cancelled, const QString& reason)
{
    if (cancelled <= 0 || reason.isEmpty()) {
        return {};
    }
    return QStringLiteral("%1: se canceló el comando en curso.").arg(reason);
}

} // namespace Corva
