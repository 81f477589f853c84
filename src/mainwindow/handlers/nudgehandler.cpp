#include "mainwindow/handlers/nudgehandler.h"

#include "mainwindow/handlers/movecopyhandlers.h"

#include <utility>

namespace Corva {

namespace {

std::uint64_t newestToken(const DocumentSlot& slot)
{
    return slot.undoHistory.isEmpty() ? 0 : slot.undoHistory.constLast().modelHistoryToken;
}

// Sets a flag for a scope and puts the old value back however the scope ends.
class FlagScope
{
public:
    FlagScope(bool& flag, bool value) : m_flag(flag), m_saved(std::exchange(flag, value)) {}
    ~FlagScope() { m_flag = m_saved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

} // namespace

void KeyboardNudge::nudge(double dx, double dy, bool repeat)
{
    if (m_session.pendingPaste.active) {
        return;
    }
    FlagScope inProgress(m_session.nudgeInProgress, true);
    const std::uint64_t before = newestToken(m_session.slot());
    const bool burst = repeat && m_lastToken != 0 && before == m_lastToken &&
                       m_session.slot().redoHistory.isEmpty() &&
                       !qEnvironmentVariableIsSet("CORVANTIS_DISABLE_NUDGE_BURST_UNDO");
    {
        FlagScope burstFlag(m_session.nudgeBurst, burst);
        handleMoveEntities(m_session, dx, dy);
    }
    if (!burst) {
        const std::uint64_t after = newestToken(m_session.slot());
        m_lastToken = after != before ? after : 0;
    }
}

} // namespace Corva
