#pragma once

#include "mainwindow/handlers/editsession.h"

#include <functional>

namespace Corva {

// Runs the properties inspector's edits with the same undo step, modified mark and refresh as
// the canvas handlers. A continuous edit (a slider drag) is one undo step: the first change
// takes the step and marks the project modified at once, the later ones only repaint the
// canvas, and the end of the drag does the full refresh. Marking at the first change keeps the
// edit from being lost (no save prompt, no autosave) when the end of the drag never arrives.
class HostMutationApplier
{
public:
    // `interactiveEditRunning` tells whether the inspector is in a continuous edit; empty means
    // never (no inspector).
    HostMutationApplier(EditSession& session, std::function<bool()> interactiveEditRunning);

    void apply(const std::function<void()>& mutation);
    void interactiveEditFinished();

    bool interactiveEditCaptured() const { return m_captured; }
    bool layoutRefreshPending() const { return m_layoutRefreshPending; }
    // Queues one refresh of the layout designers for the next event-loop turn; repeated
    // requests before it runs are coalesced.
    void requestLayoutRefresh();

private:
    void fullRefresh();

    EditSession& m_session;
    std::function<bool()> m_interactiveEditRunning;
    bool m_captured = false;
    bool m_layoutRefreshPending = false;
};

} // namespace Corva
