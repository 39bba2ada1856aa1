// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a window off the task bar where the build knows no window system to ask: nothing to do.
#include "platform/taskbar.h"

void SetSkipTaskbar(QWidget *)
{
}
