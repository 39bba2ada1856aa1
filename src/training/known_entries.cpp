// SPDX-License-Identifier: GPL-3.0-or-later
// The entries the learner knows: their file beside the settings file, and picking among the others.
#include "training/known_entries.h"

#include "training/entry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

QSet<QString> ParseKnownEntries(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return {};
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (lines.isEmpty() || lines.first() != QLatin1String(KnownEntriesHeader))
        return {};
    QSet<QString> known;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            known.insert(lines.at(i));
    }
    return known;
}

QByteArray FormatKnownEntries(const QSet<QString> &known)
{
    QStringList sorted(known.begin(), known.end());
    std::sort(sorted.begin(), sorted.end());
    QByteArray bytes(KnownEntriesHeader);
    bytes += '\n';
    for (const QString &text : sorted) {
        // A line break cannot be in a training line; one here would split the entry.
        if (text.isEmpty() || text.contains(u'\n') || text.contains(u'\r'))
            continue;
        bytes += text.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

QSet<QString> ReadKnownEntries(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A known-entries file is small; anything far bigger is not one.
    if (file.size() > 64 * 1024 * 1024)
        return {};
    return ParseKnownEntries(file.readAll());
}

bool WriteKnownEntries(const QString &path, const QSet<QString> &known)
{
    if (known.isEmpty())
        return !QFile::exists(path) || QFile::remove(path);
    // The settings folder of an installed copy is made by the first file written to it.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(FormatKnownEntries(known));
    return file.commit();
}

QString KnownEntriesFileName(int training, const QString &userTrainingPath)
{
    static const char *const builtIn[] = {"1000", "4135", "1660", "1125"};
    if (training >= 1 && training <= 4)
        return QStringLiteral("known-%1.txt").arg(QLatin1String(builtIn[training - 1]));
    const QByteArray hash = QCryptographicHash::hash(userTrainingPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("known-user-%1.txt").arg(QString::fromLatin1(hash.left(12)));
}

int CountKnownEntries(const QStringList &lines, const QSet<QString> &known)
{
    if (known.isEmpty())
        return 0;
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString &line) { return known.contains(line); }));
}

int DrawUnknownEntryIndex(std::mt19937 &random, const QStringList &lines, const QSet<QString> &known)
{
    const int count = int(lines.size());
    if (known.isEmpty())
        return DrawEntryIndex(random, count);
    QList<int> unknown;
    for (int i = 0; i < count; ++i) {
        if (!known.contains(lines.at(i)))
            unknown.append(i);
    }
    if (unknown.isEmpty())
        return DrawEntryIndex(random, count);
    return unknown.at(DrawEntryIndex(random, int(unknown.size())));
}
