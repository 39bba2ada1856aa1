// SPDX-License-Identifier: GPL-3.0-or-later
// Training files: reading a file whole and cutting it into its lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Decodes a training file's bytes and cuts them into lines. Lines end at CR LF,
// lone LF or lone CR; a break at the very end adds no empty line; the text stops
// at the first NUL byte. A file that is valid UTF-8 (or starts with a UTF-8
// byte-order mark) is read as UTF-8, any other as Windows-1251.
QStringList SplitTrainingText(const QByteArray &bytes);

// Reads the whole file (others may read it meanwhile, not write) and returns its
// lines. Throws TrainingReadError naming the file when it cannot be opened or read.
QStringList ReadTrainingFile(const QString &path);

// The file-name part of a path: what follows the last "/" (or, for paths
// brought over from Windows, "\" or ":").
QString FileNameOfPath(const QString &path);
