// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a due showing of the timed run goes ahead: the learner's pause and the quiet over full-screen programs.
#pragma once

#include <QDateTime>

#include <functional>

class ShowingGate {
public:
    using Clock = std::function<QDateTime()>;
    using FullScreenQuery = std::function<bool()>;

    // clock gives the current time; fullScreen says whether the focused window covers the screen.
    ShowingGate(Clock clock, FullScreenQuery fullScreen);

    // True when a due showing goes ahead now: not paused, and not quiet over a full-screen window.
    bool ShowingAllowed() const;

    bool Quiet() const { return m_quiet; }
    void SetQuiet(bool quiet) { m_quiet = quiet; }

    // A pause for the given number of minutes from now (a new pause replaces the old one).
    void PauseFor(int minutes);
    // A pause that only a restart of the program or Resume ends.
    void PauseUntilRestart();
    // A pause that ends at `until` (a pause kept from an earlier run); a time already past does nothing.
    void PauseUntil(const QDateTime &until);
    void Resume();

    // Whether a pause is on now; a timed pause whose time is up is over.
    bool Paused() const;
    bool PausedUntilRestart() const { return m_untilRestart; }
    // The end of a timed pause that is on now; an invalid time otherwise.
    QDateTime PauseEnd() const;

private:
    Clock m_clock;
    FullScreenQuery m_fullScreen;
    bool m_quiet = true;
    bool m_untilRestart = false;
    QDateTime m_pauseEnd;
};
