// SPDX-License-Identifier: GPL-3.0-or-later
// Killing a process in the middle of its saves never spoils the settings file.
#include "components/profile_file.h"
#include "settings_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <random>

class TestCrashSafety : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // A writer saves every key from the last round's value to this round's and
    // is killed with SIGKILL at a random moment; afterwards the file must read,
    // hold each key once, and each key must have its old or its new value.
    void killedWriterLeavesOldOrNewValues()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        {
            ProfileFile profile(path);
            profile.WriteString(QStringLiteral("Other"), QStringLiteral("Kept"), QStringLiteral("by hand"));
            for (int key = 0; key < kWriterKeys; ++key)
                profile.WriteString(WriterSection(key), WriterKey(key), WriterValue(0, key));
        }
        QList<int> generationOf(kWriterKeys, 0);

        // One whole pass, timed, so that the kills can be spread over it.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(RunWriter(path, 1, -1));
        const qint64 passMs = qMax<qint64>(clock.elapsed(), 5);
        QVERIFY(CheckFile(path, &generationOf, 1));
        for (int key = 0; key < kWriterKeys; ++key)
            QCOMPARE(generationOf[key], 1);

        std::mt19937 random(20240917);
        int interrupted = 0;
        constexpr int rounds = 60;
        for (int generation = 2; generation < 2 + rounds; ++generation) {
            const int delayMs = std::uniform_int_distribution<int>(0, int(passMs))(random);
            QVERIFY(RunWriter(path, generation, delayMs));
            QVERIFY2(CheckFile(path, &generationOf, generation),
                     qPrintable(QStringLiteral("round %1, killed after %2 ms").arg(generation).arg(delayMs)));
            const int renewed = int(std::count(generationOf.cbegin(), generationOf.cend(), generation));
            if (renewed > 0 && renewed < kWriterKeys)
                ++interrupted;
            // Keys are saved in order, so the renewed ones are a leading run.
            for (int key = 1; key < kWriterKeys; ++key)
                QVERIFY(!(generationOf[key] == generation && generationOf[key - 1] != generation));
        }
        QCOMPARE(ProfileFile(path).ReadString(QStringLiteral("Other"), QStringLiteral("Kept"), QString()),
                 QStringLiteral("by hand"));
        const QStringList strays = QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("settings.ini."));
        qInfo("%d of %d rounds killed between saves of one pass (a pass takes %lld ms); temporary files left: %s",
              interrupted, rounds, passMs, qPrintable(strays.join(QStringLiteral(", "))));
        QVERIFY2(interrupted > 0, "no kill fell inside a pass");
    }

private:
    // Runs the writer for the given round and kills it delayMs after it said
    // it started saving; with delayMs < 0 it runs to its end.
    // A writer that never said "ready" has not touched the file, so a start that
    // failed that early (it happens now and then under Wine on a busy machine) is
    // tried again; one that keeps failing fails the test.
    static bool RunWriter(const QString &path, int generation, int delayMs)
    {
        QProcess writer;
        writer.setProgram(QStringLiteral(SETTINGS_WRITER));
        writer.setArguments({path, QString::number(generation)});
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        for (int attempt = 1;; ++attempt) {
            writer.start();
            bool ready = writer.waitForStarted(-1);
            while (ready && !writer.canReadLine())
                ready = writer.waitForReadyRead(-1);
            if (ready)
                break;
            qInfo("writer attempt %d ended before it started saving: %s (exit status %d, code %d)", attempt,
                  qPrintable(writer.errorString()), int(writer.exitStatus()), writer.exitCode());
            writer.waitForFinished(-1);
            if (attempt == 3)
                return false;
        }
        if (delayMs < 0)
            return writer.waitForFinished(-1) && writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0;
        QThread::msleep(ulong(delayMs));
        writer.kill(); // SIGKILL
        writer.waitForFinished(-1);
        return true;
    }

    // Reads every key; each must hold the value of its last round or of this
    // one, and stand in the file exactly once.
    static bool CheckFile(const QString &path, QList<int> *generationOf, int generation)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qInfo("the file cannot be opened");
            return false;
        }
        const QByteArray bytes = file.readAll();
        const ProfileFile profile(path);
        for (int key = 0; key < kWriterKeys; ++key) {
            const QByteArray line = '\n' + WriterKey(key).toUtf8() + '=';
            if (bytes.count(line) != 1) {
                qInfo("%s stands %lld times in the file", qPrintable(WriterKey(key)), qlonglong(bytes.count(line)));
                return false;
            }
            const QString value = profile.ReadString(WriterSection(key), WriterKey(key), QString());
            const int old = (*generationOf)[key];
            if (value == WriterValue(generation, key)) {
                (*generationOf)[key] = generation;
            } else if (value != WriterValue(old, key)) {
                qInfo("%s holds \"%s\"", qPrintable(WriterKey(key)), qPrintable(value));
                return false;
            }
        }
        return true;
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "test_crash_safety.moc"
