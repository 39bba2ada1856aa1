// SPDX-License-Identifier: GPL-3.0-or-later
// The entries the learner knows: their file beside the settings file, and picking among the others.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <random>

// The file's first line; a file that does not start with it is not ours and reads as empty.
inline constexpr char KnownEntriesHeader[] = "; Quillora known entries 1";

// The texts of the known entries in a file's bytes: one plain-order entry a line after the
// header. A foreign file (another first line) or one that is not UTF-8 gives the empty set.
QSet<QString> ParseKnownEntries(const QByteArray &bytes);
// The file's bytes for the set: the header, then the texts sorted, each on its own line (LF).
QByteArray FormatKnownEntries(const QSet<QString> &known);

// Reads the file at path; a missing or unreadable file gives the empty set.
QSet<QString> ReadKnownEntries(const QString &path);
// Writes the file as a whole (a crash leaves the old one); an empty set removes it.
// False when it could not be written.
bool WriteKnownEntries(const QString &path, const QSet<QString> &known);

// The file name of the known entries of a training: "known-1000.txt" for a built-in one
// (its file's base name), "known-user-<hash of the path>.txt" for the learner's own file.
QString KnownEntriesFileName(int training, const QString &userTrainingPath);

// How many of the lines are known; `known` holds the texts in the lines' own order.
int CountKnownEntries(const QStringList &lines, const QSet<QString> &known);

// A uniformly drawn index of a line that is not known; with every line known (or none),
// of any line. With nothing known it draws exactly as DrawEntryIndex does. -1 for no lines.
int DrawUnknownEntryIndex(std::mt19937 &random, const QStringList &lines, const QSet<QString> &known);
