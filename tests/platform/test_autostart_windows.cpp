// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user Run key's "Quillora" value: written quoted, read back, mended when stale, removed.
#include "platform/autostart.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTest>

namespace {
const QString RunKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
}

class TestAutostartWindows : public QObject {
    Q_OBJECT

    QVariant RunValue() const { return QSettings(RunKey, QSettings::NativeFormat).value("Quillora"); }

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    // The value names no real program, but never leave it for a later log-in to run.
    void cleanup() { QSettings(RunKey, QSettings::NativeFormat).remove("Quillora"); }

    void writtenMendedAndRemoved()
    {
        const QString program = QStringLiteral("C:/Program Files/Quillora/quillora.exe");
        const QString moved = QStringLiteral("D:/Учёба/Quillora/quillora.exe");
        QVERIFY(SetAutostart(program, false));
        QVERIFY(!AutostartEnabled(program));

        QVERIFY(SetAutostart(program, true));
        QCOMPARE(RunValue().toString(), QString("\"C:\\Program Files\\Quillora\\quillora.exe\""));
        QVERIFY(AutostartEnabled(program));
        QVERIFY(AutostartEnabled("c:\\program files\\quillora\\QUILLORA.EXE"));
        QVERIFY(!AutostartEnabled(moved));

        // A copy started from elsewhere takes the one value over.
        QVERIFY(SetAutostart(moved, true));
        QVERIFY(AutostartEnabled(moved));
        QVERIFY(!AutostartEnabled(program));
        QCOMPARE(RunValue().toString(), "\"" + QString(moved).replace('/', '\\') + "\"");

        QVERIFY(SetAutostart(moved, false));
        QVERIFY(!RunValue().isValid());
        QVERIFY(!AutostartEnabled(moved));
        QVERIFY(SetAutostart(moved, false)); // nothing to remove is no failure
    }

    void valueWrittenByHand_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("unquoted") << "C:\\Q\\quillora.exe" << true;
        QTest::newRow("quoted with an argument") << "\"C:\\Q\\quillora.exe\" /min" << true;
        QTest::newRow("another program") << "\"C:\\Q\\other.exe\"" << false;
        QTest::newRow("empty") << "" << false;
    }
    void valueWrittenByHand()
    {
        QFETCH(QString, value);
        QFETCH(bool, enabled);
        QSettings(RunKey, QSettings::NativeFormat).setValue("Quillora", value);
        QCOMPARE(AutostartEnabled("C:/Q/quillora.exe"), enabled);
    }
};

QTEST_GUILESS_MAIN(TestAutostartWindows)
#include "test_autostart_windows.moc"
