// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a window off the task bar where the build knows no window system to ask: nothing to do.
#include "platform/taskbar.h"

#ifndef QUILLORA_HAVE_XCB
// Without X11 support in the build, taskbar_x11.cpp is left out and this stands in for it.
void SetSkipTaskbar(QWidget *)
{
}
#endif
