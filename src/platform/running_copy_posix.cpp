// SPDX-License-Identifier: GPL-3.0-or-later
// A local socket beside the instance marker: a connection from the same user is the request.
#include "platform/instance_marker.h"
#include "platform/running_copy.h"

#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The socket's address, or false when the folder is missing or the path too long.
bool SocketAddress(const QString &name, sockaddr_un &address)
{
    const QString folder = InstanceMarkerFolder();
    if (folder.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(folder + u'/' + name + QStringLiteral(".socket"));
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

class Listener final : public QObject {
public:
    Listener(int fd, const QByteArray &path, std::function<void()> asked, QObject *owner)
        : QObject(owner), m_fd(fd), m_path(path), m_asked(std::move(asked)), m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { Accept(); });
    }
    ~Listener() override
    {
        ::close(m_fd);
        ::unlink(m_path.constData());
    }

private:
    void Accept()
    {
        for (;;) {
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0)
                return;
            // The folder is the user's own; the peer is checked all the same.
            ucred peer {};
            socklen_t size = sizeof peer;
            const bool ours = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
            ::close(client);
            if (ours && m_asked)
                m_asked();
        }
    }

    int m_fd;
    QByteArray m_path;
    std::function<void()> m_asked;
    QSocketNotifier m_notifier;
};

} // namespace

bool ListenForLaterStarts(const QString &name, QObject *owner, std::function<void()> asked)
{
    sockaddr_un address;
    if (!SocketAddress(name, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Whoever holds the marker owns the socket's name: one left by a copy that was
    // killed is stale.
    ::unlink(address.sun_path);
    const mode_t mask = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::umask(mask);
    if (!bound || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    new Listener(fd, QByteArray(address.sun_path), std::move(asked), owner);
    return true;
}

bool AskRunningCopy(const QString &name)
{
    sockaddr_un address;
    if (!SocketAddress(name, address))
        return false;
    // The running copy makes its socket once its windows exist; a start right after
    // it waits for that a little.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool delivered = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        if (delivered)
            return true;
        QThread::msleep(25);
    }
    return false;
}
