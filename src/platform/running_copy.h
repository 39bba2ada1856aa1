// SPDX-License-Identifier: GPL-3.0-or-later
// How a later start reaches the copy of the program that is already running.
#pragma once

#include <QString>

#include <functional>

class QObject;

// Makes the running copy reachable under `name` (the name of its instance marker, which
// this process holds). `asked` runs on the event loop's thread for each later start that
// asks. The channel lives as long as `owner`. Returns false when none could be made; the
// program then runs without it.
bool ListenForLaterStarts(const QString &name, QObject *owner, std::function<void()> asked);

// Asks the copy that holds the marker `name` to bring its settings window back. Waits a
// little for a copy that is still starting. Returns true when the request was delivered.
bool AskRunningCopy(const QString &name);
