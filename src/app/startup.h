// SPDX-License-Identifier: GPL-3.0-or-later
// Program start: the single-instance test, the three windows and the event loop.
#pragma once

int RunQuillora(int argc, char *argv[]);
