// SPDX-License-Identifier: GPL-3.0-or-later
// Never-activated windows where Qt's flags are enough (X11: no input hint, the offscreen platform).
#include "platform/window_activation.h"

void KeepFromActivation(QWidget *)
{
}
