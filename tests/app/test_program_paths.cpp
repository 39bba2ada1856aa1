// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder and the data file paths built from it.
#include "app/program_paths.h"

#include <QDir>
#include <QTest>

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
