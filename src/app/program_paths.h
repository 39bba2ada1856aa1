// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's data files and its settings file lie.
#pragma once

#include <QString>

// How a copy of the program lays out its files, fixed when it is built.
enum class FileLayout {
    // Everything beside the program: the trainings, help.chm, the help/ pages and
    // "settings.ini" (the build folder, an unpacked copy, the Windows zip).
    Portable,
    // Installed under a prefix, as the Debian package does: the program in <prefix>/bin,
    // its data in <prefix>/share/quillora, found from the program's own place so that any
    // prefix works, and "settings.ini" in the user's configuration folder, because the
    // program's folder is no place for a user's files there.
    Installed,
};

// The layout of this build (the CMake option QUILLORA_PACKAGED gives Installed).
FileLayout BuiltFileLayout();

// The two folders the program reads and writes; each ends in exactly one separator.
struct ProgramLocations {
    QString dataFolder;      // the trainings, help.chm and the help/ pages
    QString settingsFolder;  // "settings.ini"
};

// The folder part of the executable's full path, ending in exactly one separator.
QString ProgramFolderOf(const QString &executablePath);

// The user's configuration folder as the XDG rules give it: configHome (the value of
// XDG_CONFIG_HOME) when it is an absolute path, else ".config" in the home folder; an
// empty or relative value counts as unset. No separator at the end.
QString UserConfigFolder(const QString &configHome, const QString &homeFolder);

// The locations of a copy of the given layout whose executable lies in programFolder
// (as ProgramFolderOf gives it); configHome and homeFolder as for UserConfigFolder.
ProgramLocations ResolveLocations(FileLayout layout, const QString &programFolder, const QString &configHome,
                                  const QString &homeFolder);

// Both locations the program folder, as a portable copy has them.
ProgramLocations PortableLocations(const QString &programFolder);

// The locations of the running program: its own path, its environment, this build's layout.
ProgramLocations LocationsOfThisProgram();

// Makes the folder with any missing parents, each new one open to its owner only (the
// XDG rule for the configuration folder). True when the folder is there afterwards.
bool MakeSettingsFolder(const QString &folder);

struct DataPaths {
    QString path1000, path4135, path1125, path1660, pathHelp;
};

DataPaths ResolveDataPaths(const QString &dataFolder);
