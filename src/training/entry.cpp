// SPDX-License-Identifier: GPL-3.0-or-later
// One training entry: turning a stored line back and splitting it into its two texts.
#include "training/entry.h"

#include <QList>

QString ReverseText(const QString &text)
{
    // Reversed by code point, so a character outside the basic plane stays whole.
    const QList<uint> points = text.toUcs4();
    QString result;
    result.reserve(text.size());
    for (auto it = points.crbegin(); it != points.crend(); ++it) {
        const char32_t point = *it;
        result.append(QString::fromUcs4(&point, 1));
    }
    return result;
}

EntryTexts SplitEntryText(const QString &line)
{
    const qsizetype p = line.indexOf(u'=');
    if (p < 0)
        return {QStringLiteral(" "), u' ' + line};
    return {u' ' + line.left(p), u' ' + line.mid(p + 1)};
}

int DrawEntryIndex(std::mt19937 &random, int count)
{
    if (count <= 0)
        return -1;
    std::uniform_int_distribution<int> pick(0, count - 1);
    return pick(random);
}
