// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's data files lie: beside the program itself.
#pragma once

#include <QString>

// The folder part of the executable's full path, ending in exactly one separator.
QString ProgramFolderOf(const QString &executablePath);

struct DataPaths {
    QString path1000, path4135, path1125, path1660, pathHelp;
};

DataPaths ResolveDataPaths(const QString &programFolder);
