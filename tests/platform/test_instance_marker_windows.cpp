// SPDX-License-Identifier: GPL-3.0-or-later
// The instance marker on Windows: held once, refused while held, free again after its holder ends.
#include "platform/instance_marker.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {
constexpr char kChildVariable[] = "QUILLORA_MARKER_CHILD";
}

class TestInstanceMarker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void markerIsHeldOnceAndDroppedWithItsProcess()
    {
        // A child (this same program) takes the marker and waits; while it lives the
        // marker is held.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("QuilloraTest"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted(20000));
        QVERIFY(child.waitForReadyRead(20000));
        QCOMPARE(child.readAll().trimmed(), QByteArray("free"));

        QVERIFY(IsAlreadyRunning(QStringLiteral("QuilloraTest")));
        QVERIFY(IsAlreadyRunning(QStringLiteral("QuilloraTest")));
        // Another name is another marker.
        QVERIFY(!IsAlreadyRunning(QStringLiteral("QuilloraOther")));

        // The child is ended without any clean-up: the system drops its mutex, and the
        // refused look-ups above kept no handle that would hold it alive.
        child.kill();
        QVERIFY(child.waitForFinished(20000));
        QVERIFY(!IsAlreadyRunning(QStringLiteral("QuilloraTest")));
    }
};

int main(int argc, char *argv[])
{
    // The child's part: take the marker, tell the parent, wait to be ended.
    const QByteArray name = qgetenv(kChildVariable);
    if (!name.isEmpty()) {
        const bool held = IsAlreadyRunning(QString::fromLatin1(name));
        std::printf("%s\n", held ? "held" : "free");
        std::fflush(stdout);
        std::getchar();
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestInstanceMarker test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_instance_marker_windows.moc"
