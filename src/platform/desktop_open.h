// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the desktop has a program to open a kind of file with.
#pragma once

#include <QString>

/// True when the desktop names a program for files like filePath (by its type), so that
/// asking the desktop to open it shows something. Where the platform cannot be asked at
/// all, this says true and leaves the answer to the opening itself.
bool DesktopCanOpen(const QString &filePath);
