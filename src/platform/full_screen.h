// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the learner is busy with a full-screen program (a film, a game, a presentation).
#pragma once

/// True while the window that has the focus covers the whole screen, or the system says
/// the learner is presenting or playing full screen. False where the platform cannot tell.
bool FocusedWindowIsFullScreen();
