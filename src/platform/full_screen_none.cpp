// SPDX-License-Identifier: GPL-3.0-or-later
// Where the platform cannot tell a full-screen window: never full screen.
#include "platform/full_screen.h"

bool FocusedWindowIsFullScreen()
{
    return false;
}
