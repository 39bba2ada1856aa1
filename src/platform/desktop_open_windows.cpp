// SPDX-License-Identifier: GPL-3.0-or-later
// Whether Windows has a program for a file: the shell's association for its extension.
#include "platform/desktop_open.h"

#include <QFileInfo>

#include <windows.h>
#include <shlwapi.h>

bool DesktopCanOpen(const QString &filePath)
{
    const std::wstring extension = (QStringLiteral(".") + QFileInfo(filePath).suffix()).toStdWString();
    DWORD size = 0;
    // S_FALSE with the size alone: an association exists.
    const HRESULT result = AssocQueryStringW(ASSOCF_INIT_IGNOREUNKNOWN, ASSOCSTR_EXECUTABLE, extension.c_str(),
                                             nullptr, nullptr, &size);
    return result == S_OK || result == S_FALSE;
}
