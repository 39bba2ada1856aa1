// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's data files lie: beside the program itself.
#include "app/program_paths.h"

#include <QDir>

QString ProgramFolderOf(const QString &executablePath)
{
    const QString native = QDir::toNativeSeparators(executablePath);
    const QChar separator = QDir::separator();
    qsizetype cut = native.lastIndexOf(separator);
    QString folder = cut < 0 ? QString() : native.left(cut);
    if (!folder.endsWith(separator))
        folder += separator;
    return folder;
}

DataPaths ResolveDataPaths(const QString &programFolder)
{
    return {programFolder + QStringLiteral("1000.o0o"), programFolder + QStringLiteral("4135.o0o"),
            programFolder + QStringLiteral("1125.o0o"), programFolder + QStringLiteral("1660.o0o"),
            programFolder + QStringLiteral("help.chm")};
}
