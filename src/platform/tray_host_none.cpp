// SPDX-License-Identifier: GPL-3.0-or-later
// Without a session bus there is only the tray that reports double clicks.
#include "platform/tray_host.h"

bool TrayReportsSingleClicksOnly()
{
    return false;
}
