// SPDX-License-Identifier: GPL-3.0-or-later
// The instance marker on Windows: a named mutex in the user's session.
#include "platform/instance_marker.h"

#include <windows.h>

QString InstanceMarkerFolder()
{
    return QString();  // a mutex lives in the system's name space, not in a folder
}

bool IsAlreadyRunning(const QString &name)
{
    // Creating and testing in one call leaves no gap between two copies starting at once.
    const std::wstring wide = name.toStdWString();
    HANDLE mutex = CreateMutexW(nullptr, FALSE, wide.c_str());
    if (!mutex)
        return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        // Our handle would keep the other copy's mutex alive after it ends.
        CloseHandle(mutex);
        return true;
    }
    // The handle stays open for the process's life: the mutex is the marker, and the
    // system closes it when the process ends, however it ends.
    return false;
}
