// SPDX-License-Identifier: GPL-3.0-or-later
// The local channel a later start uses to reach the running copy.
#include "platform/running_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestRunningCopy : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;

private Q_SLOTS:
    void init() { qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit()); }

    void eachRequestReachesTheRunningCopy()
    {
        int asked = 0;
        auto owner = std::make_unique<QObject>();
        QVERIFY(ListenForLaterStarts(QStringLiteral("QuilloraTest"), owner.get(), [&asked] { ++asked; }));
        const QString socket = m_runtime.filePath(QStringLiteral("QuilloraTest.socket"));
        QCOMPARE(QFileInfo(socket).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());

        QVERIFY(AskRunningCopy(QStringLiteral("QuilloraTest")));
        QTRY_COMPARE(asked, 1);
        QVERIFY(AskRunningCopy(QStringLiteral("QuilloraTest")));
        QVERIFY(AskRunningCopy(QStringLiteral("QuilloraTest")));
        QTRY_COMPARE(asked, 3);
        // Another name reaches nobody.
        QVERIFY(!AskRunningCopy(QStringLiteral("QuilloraOther")));

        // The channel goes with its owner, and its socket with it.
        owner.reset();
        QVERIFY(!QFileInfo::exists(socket));
        QVERIFY(!AskRunningCopy(QStringLiteral("QuilloraTest")));
        QCOMPARE(asked, 3);
    }

    // A copy that was killed leaves its socket behind; the next copy takes the name over.
    void staleSocketIsTakenOver()
    {
        const QString socketPath = m_runtime.filePath(QStringLiteral("QuilloraTest.socket"));
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QVERIFY(::bind(stale, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        ::close(stale);
        QVERIFY(QFileInfo::exists(socketPath));
        QVERIFY(!AskRunningCopy(QStringLiteral("QuilloraTest")));

        int asked = 0;
        QObject owner;
        QVERIFY(ListenForLaterStarts(QStringLiteral("QuilloraTest"), &owner, [&asked] { ++asked; }));
        QVERIFY(AskRunningCopy(QStringLiteral("QuilloraTest")));
        QTRY_COMPARE(asked, 1);
    }

    void tooLongAFolderMeansNoChannel()
    {
        QDir(m_runtime.path()).mkpath(QString(120, u'x'));
        qputenv("XDG_RUNTIME_DIR", m_runtime.filePath(QString(120, u'x')).toLocal8Bit());
        QObject owner;
        QVERIFY(!ListenForLaterStarts(QStringLiteral("QuilloraTest"), &owner, [] {}));
        QVERIFY(!AskRunningCopy(QStringLiteral("QuilloraTest")));
    }
};

QTEST_GUILESS_MAIN(TestRunningCopy)
#include "test_running_copy_posix.moc"
