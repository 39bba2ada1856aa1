// SPDX-License-Identifier: GPL-3.0-or-later
// A full-screen program on Windows: the system's own notification state (busy, presenting, Direct3D full screen).
#include "platform/full_screen.h"

#include <windows.h>
#include <shellapi.h>

bool FocusedWindowIsFullScreen()
{
    QUERY_USER_NOTIFICATION_STATE state{};
    if (FAILED(SHQueryUserNotificationState(&state)))
        return false;
    return state == QUNS_BUSY || state == QUNS_RUNNING_D3D_FULL_SCREEN || state == QUNS_PRESENTATION_MODE;
}
