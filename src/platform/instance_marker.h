// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user marker that tells whether a copy of the program is running.
#pragma once

#include <QString>

// Takes the marker named `name` for this process if no other process of the user
// holds it, and keeps it for the rest of the process's life; the system drops it
// when the process ends, however it ends. Returns true when another copy holds it.
// Of copies asking at the same instant exactly one gets false. A marker that
// cannot be made at all (no writable folder) lets the program run.
bool IsAlreadyRunning(const QString &name);

// The folder the marker lies in: $XDG_RUNTIME_DIR, else a private folder in /tmp.
QString InstanceMarkerFolder();
