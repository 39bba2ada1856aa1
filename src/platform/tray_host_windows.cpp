// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows notification area reports double clicks.
#include "platform/tray_host.h"

bool TrayReportsSingleClicksOnly()
{
    return false;
}
