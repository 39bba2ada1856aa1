// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the desktop has a program for a file, where it cannot be asked: the opening itself will tell.
#include "platform/desktop_open.h"

bool DesktopCanOpen(const QString &)
{
    return true;
}
