// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the desktop has a program for a file, asked the freedesktop way: the file's type, then its default program.
#include "platform/desktop_open.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

QString XdgMime(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdg-mime"), arguments);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

} // namespace

bool DesktopCanOpen(const QString &filePath)
{
    // Without the freedesktop tools the desktop cannot be asked, and opening would
    // not work either.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        return false;
    const QString type = XdgMime({QStringLiteral("query"), QStringLiteral("filetype"), filePath});
    if (type.isEmpty())
        return false;
    return !XdgMime({QStringLiteral("query"), QStringLiteral("default"), type}).isEmpty();
}
