// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user instance marker: held once, refused while held, free again after its holder ends.
#include "platform/instance_marker.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

class TestInstanceMarker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void markerIsHeldOnceAndDroppedWithItsProcess()
    {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        QCOMPARE(InstanceMarkerFolder(), runtime.path());

        // A child takes the marker and waits; while it lives the marker is held.
        int ready[2];
        int release[2];
        QVERIFY(pipe(ready) == 0 && pipe(release) == 0);
        const pid_t child = fork();
        if (child == 0) {
            const bool held = IsAlreadyRunning(QStringLiteral("QuilloraTest"));
            char c = held ? 'h' : 'f';
            (void)!write(ready[1], &c, 1);
            (void)!read(release[0], &c, 1);
            _exit(0);
        }
        char answer = 0;
        QCOMPARE(read(ready[0], &answer, 1), ssize_t(1));
        QCOMPARE(answer, 'f');
        QVERIFY(IsAlreadyRunning(QStringLiteral("QuilloraTest")));
        QVERIFY(IsAlreadyRunning(QStringLiteral("QuilloraTest")));
        // Another name is another marker.
        QVERIFY(!IsAlreadyRunning(QStringLiteral("QuilloraOther")));

        // The child ends without any clean-up: the system drops its lock.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(!IsAlreadyRunning(QStringLiteral("QuilloraTest")));
    }

    void fallsBackToAPrivateFolder()
    {
        qputenv("XDG_RUNTIME_DIR", "/nonexistent/runtime");
        const QString folder = InstanceMarkerFolder();
        QCOMPARE(folder, QStringLiteral("/tmp/quillora-%1").arg(getuid()));
        QVERIFY(QFileInfo(folder).isDir());
    }
};

QTEST_GUILESS_MAIN(TestInstanceMarker)
#include "test_instance_marker_posix.moc"
