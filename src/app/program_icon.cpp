// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon, for the tray, the windows and the about box.
#include "app/program_icon.h"

static void LinkResources()
{
    // The resources live in a static library: nothing would pull them into the
    // program unless they are registered by name.
    Q_INIT_RESOURCE(resources);
}

QIcon ProgramIcon()
{
    static const bool linked = (LinkResources(), true);
    Q_UNUSED(linked);
    // Rendered sizes rather than the SVG source: drawing SVG needs a plugin the
    // desktop may not have.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/quillora-%1.png").arg(size), QSize(size, size));
    return icon;
}
