#pragma once

#include <QString>

namespace Corva {

// Commands that wait for a later pick or trace on the model canvas. Every flag keeps its
// target here, so that switching or closing a document can drop them all at once.
struct PendingInteractions
{
    bool join = false;
    bool explode = false;
    bool baseUnion = false;
    bool supportCalloutPlacement = false;
    int supportPointIndex = -1;
    bool roadAxisTrace = false;
    bool blockSplitTrace = false;
    QString blockSplitTarget;
    bool parallelRoadEdgePick = false;
    bool parallelRoadSidePick = false;
    QString parallelRoadTarget;
    int parallelRoadEdgeIndex = -1;
    bool blockAxisTrace = false;
    QString blockAxisTarget;
    bool blockOrderTrace = false;
    bool contextMove = false;
    QString contextMoveStartKind;
    QString contextMoveStartId;
    bool layerContextAction = false;
    QString layerContextActionName;

    // Clears the command flags and their targets; returns how many flags were set.
    int clearCommandFlags();
    // Clears the command flags, the context move and the layer context action; returns how
    // many interactions were pending.
    int cancelAll();
};

// The status-bar text after cancelling n interactions for a reason; empty when nothing was
// cancelled or no reason was given.
QString pendingInteractionsCancelledMessage(int cancelled, const QString& reason);

} // namespace Corva
