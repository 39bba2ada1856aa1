// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon, for the tray, the windows and the about box.
#include "app/program_icon.h"

QIcon ProgramIcon()
{
    // Rendered sizes rather than the SVG source: drawing SVG needs a plugin the
    // desktop may not have.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/quillora-%1.png").arg(size), QSize(size, size));
    return icon;
}
