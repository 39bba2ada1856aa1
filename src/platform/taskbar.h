// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a window off the task bar, so that the tray icon is the program's only presence.
#pragma once

class QWidget;

/// Makes window have no task-bar button (nor a place in the pager) now and every time it is
/// shown again. Call once, before or after the window is first shown; further calls change
/// nothing. Does nothing where the platform has no such notion (the offscreen platform).
void SetSkipTaskbar(QWidget *window);
