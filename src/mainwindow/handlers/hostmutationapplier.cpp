#include "mainwindow/handlers/hostmutationapplier.h"

#include <utility>

namespace Corva {

HostMutationApplier::HostMutationApplier(EditSession& session,
                                         std::function<bool()> interactiveEditRunning)
    : m_session(session), m_interactiveEditRunning(std::move(interactiveEditRunning))
{
}

void HostMutationApplier::apply(const std::function<void()>& mutation)
{
    const bool interactive = m_interactiveEditRunning && m_interactiveEditRunning();
    if (interactive) {
        if (!m_captured) {
            m_session.pushUndoState();
            m_captured = true;
            if (mutation) {
                mutation();
            }
            m_session.project().markDirty(ModelChange::All);
        } else if (mutation) {
            mutation();
        }
        m_session.host().refreshPropertyPreview();
        return;
    }
    m_session.pushUndoState();
    if (mutation) {
        mutation();
    }
    fullRefresh();
}

void HostMutationApplier::interactiveEditFinished()
{
    if (!std::exchange(m_captured, false)) {
        return;
    }
    fullRefresh();
}

void HostMutationApplier::fullRefresh()
{
    m_session.project().markDirty(ModelChange::All);
    m_session.host().refreshCanvasFromProject();
    m_session.host().refreshLayersTab();
    requestLayoutRefresh();
}

void HostMutationApplier::requestLayoutRefresh()
{
    if (m_layoutRefreshPending) {
        return;
    }
    m_layoutRefreshPending = true;
    m_session.host().postDeferred([this] {
        m_layoutRefreshPending = false;
        m_session.host().refreshAllLayoutDesignersNow();
    });
}

} // namespace Corva
