// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user instance marker as an advisory lock on a file in the user's runtime folder.
#include "platform/instance_marker.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString InstanceMarkerFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return QString::fromLocal8Bit(runtime);
    const QString folder = QStringLiteral("/tmp/quillora-%1").arg(getuid());
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    // Another user could have made the folder first; never use one we do not own.
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return QString();
    return folder;
}

bool IsAlreadyRunning(const QString &name)
{
    const QString folder = InstanceMarkerFolder();
    if (folder.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(folder + u'/' + name + QStringLiteral(".lock"));
    // The descriptor stays open for the process's life: the lock is the marker,
    // and the kernel releases it when the process ends.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return false;
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
