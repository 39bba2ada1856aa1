// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a due showing of the timed run goes ahead: the learner's pause and the quiet over full-screen programs.
#include "run/showing_gate.h"

ShowingGate::ShowingGate(Clock clock, FullScreenQuery fullScreen)
    : m_clock(std::move(clock)), m_fullScreen(std::move(fullScreen))
{
}

bool ShowingGate::ShowingAllowed() const
{
    if (Paused())
        return false;
    // Asked last and only when quiet is on: the query goes to the window system.
    return !(m_quiet && m_fullScreen());
}

void ShowingGate::PauseFor(int minutes)
{
    m_untilRestart = false;
    m_pauseEnd = m_clock().addSecs(qint64(minutes) * 60);
}

void ShowingGate::PauseUntilRestart()
{
    m_untilRestart = true;
    m_pauseEnd = QDateTime();
}

void ShowingGate::PauseUntil(const QDateTime &until)
{
    if (!until.isValid() || until <= m_clock())
        return;
    m_untilRestart = false;
    m_pauseEnd = until;
}

void ShowingGate::Resume()
{
    m_untilRestart = false;
    m_pauseEnd = QDateTime();
}

bool ShowingGate::Paused() const
{
    return m_untilRestart || (m_pauseEnd.isValid() && m_clock() < m_pauseEnd);
}

QDateTime ShowingGate::PauseEnd() const
{
    return !m_untilRestart && Paused() ? m_pauseEnd : QDateTime();
}
