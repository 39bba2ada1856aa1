// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder, the two folders of each layout and the data file paths.
#include "app/program_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(FileLayout)

class TestProgramPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folderOfExecutable_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("folder");
        QTest::newRow("nested") << "/opt/quillora/bin/quillora" << "/opt/quillora/bin/";
        QTest::newRow("root folder") << "/quillora" << "/";
        QTest::newRow("trailing separators kept single") << "/a/b/quillora" << "/a/b/";
        QTest::newRow("Windows folder named in Russian")
            << QStringLiteral("C:/Пользователи/Иван/Quillora/quillora.exe") << QStringLiteral("C:/Пользователи/Иван/Quillora/");
    }
    void folderOfExecutable()
    {
        // Qt gives the program's path with "/"; the folder is in the system's own form.
        QFETCH(QString, executable);
        QFETCH(QString, folder);
        QCOMPARE(ProgramFolderOf(executable), QDir::toNativeSeparators(folder));
    }

    void locations_data()
    {
        QTest::addColumn<FileLayout>("layout");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("configHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<QString>("settingsFolder");
        const FileLayout portable = FileLayout::Portable;
        const FileLayout installed = FileLayout::Installed;
        QTest::newRow("portable: both beside the program, whatever the environment")
            << portable << "/opt/quillora/" << "/home/ann/cfg" << "/home/ann" << "/opt/quillora/" << "/opt/quillora/";
        QTest::newRow("installed under /usr, XDG_CONFIG_HOME unset")
            << installed << "/usr/bin/" << "" << "/home/ann" << "/usr/share/quillora/" << "/home/ann/.config/quillora/";
        QTest::newRow("installed under another prefix")
            << installed << "/tmp/x/root/usr/bin/" << "" << "/root" << "/tmp/x/root/usr/share/quillora/"
            << "/root/.config/quillora/";
        QTest::newRow("absolute XDG_CONFIG_HOME")
            << installed << "/usr/bin/" << "/tmp/cfg" << "/home/ann" << "/usr/share/quillora/" << "/tmp/cfg/quillora/";
        QTest::newRow("absolute XDG_CONFIG_HOME ending in a separator")
            << installed << "/usr/bin/" << "/tmp/cfg//" << "/home/ann" << "/usr/share/quillora/" << "/tmp/cfg/quillora/";
        QTest::newRow("relative XDG_CONFIG_HOME is ignored")
            << installed << "/usr/bin/" << "cfg" << "/home/ann" << "/usr/share/quillora/" << "/home/ann/.config/quillora/";
        QTest::newRow("XDG_CONFIG_HOME with a tilde is relative")
            << installed << "/usr/bin/" << "~/cfg" << "/home/ann" << "/usr/share/quillora/" << "/home/ann/.config/quillora/";
        QTest::newRow("home ending in a separator")
            << installed << "/usr/local/bin/" << "" << "/home/ann/" << "/usr/local/share/quillora/"
            << "/home/ann/.config/quillora/";
        QTest::newRow("home at the root (HOME unset)")
            << installed << "/usr/bin/" << "" << "/" << "/usr/share/quillora/" << "/.config/quillora/";
        QTest::newRow("XDG_CONFIG_HOME at the root")
            << installed << "/usr/bin/" << "/" << "/home/ann" << "/usr/share/quillora/" << "/quillora/";
    }
    void locations()
    {
        QFETCH(FileLayout, layout);
        QFETCH(QString, programFolder);
        QFETCH(QString, configHome);
        QFETCH(QString, home);
        QFETCH(QString, dataFolder);
        QFETCH(QString, settingsFolder);
        const ProgramLocations got =
            ResolveLocations(layout, QDir::toNativeSeparators(programFolder), configHome, home);
        QCOMPARE(got.dataFolder, QDir::toNativeSeparators(dataFolder));
        QCOMPARE(got.settingsFolder, QDir::toNativeSeparators(settingsFolder));
    }

    void settingsFolderMadeWithItsParents()
    {
        QTemporaryDir dir;
        const QString base = dir.path();
        // Missing parents are made too, and a folder already there is no failure.
        QVERIFY(MakeSettingsFolder(base + "/a/b/quillora/"));
        QVERIFY(QFileInfo(base + "/a/b/quillora").isDir());
        QVERIFY(MakeSettingsFolder(base + "/a/b/quillora/"));
#ifndef Q_OS_WIN
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        for (const char *made : {"/a", "/a/b", "/a/b/quillora"})
            QCOMPARE(QFileInfo(base + QLatin1String(made)).permissions() & others, QFile::Permissions());
#endif
        // A file in the way.
        QFile plain(base + "/plain");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!MakeSettingsFolder(base + "/plain/quillora/"));
        QVERIFY(!MakeSettingsFolder(base + "/plain/"));
    }

    void dataPathsInRootFolderHaveOneSeparator()
    {
        const DataPaths paths = ResolveDataPaths(ProgramFolderOf("/quillora"));
        QCOMPARE(paths.path1000, QDir::toNativeSeparators("/1000.o0o"));
        QCOMPARE(paths.path4135, QDir::toNativeSeparators("/4135.o0o"));
        QCOMPARE(paths.path1125, QDir::toNativeSeparators("/1125.o0o"));
        QCOMPARE(paths.path1660, QDir::toNativeSeparators("/1660.o0o"));
        QCOMPARE(paths.pathHelp, QDir::toNativeSeparators("/help.chm"));
    }
};

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "test_program_paths.moc"
