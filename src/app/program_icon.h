// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon, for the tray, the windows and the about box.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
