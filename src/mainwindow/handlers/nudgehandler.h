#pragma once

#include "mainwindow/handlers/editsession.h"

#include <cstdint>

namespace Corva {

// Arrow-key nudges of the selection. Each nudge moves what is explicitly selected (the move
// handler); the automatic repeats of a held key join the undo step of the first nudge, so a
// held key is one undo step. A new key press, another undo step in between or an undo starts
// a new step; with CORVANTIS_DISABLE_NUDGE_BURST_UNDO set every nudge is its own step.
class KeyboardNudge
{
public:
    explicit KeyboardNudge(EditSession& session) : m_session(session) {}

    void nudge(double dx, double dy, bool repeat);
    std::uint64_t lastNudgeToken() const { return m_lastToken; }

private:
    EditSession& m_session;
    std::uint64_t m_lastToken = 0;
};

} // namespace Corva
