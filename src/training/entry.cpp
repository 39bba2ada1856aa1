// SPDX-License-Identifier: GPL-3.0-or-later
// One training entry: turning a stored line back and splitting it into its two texts.
#include "training/entry.h"

QString ReverseText(const QString &text)
{
    // Reversed by code point, so a character outside the basic plane stays
    // whole. The code units are moved as they are: a round trip through
    // UCS-4 would take a U+FEFF (zero-width no-break space) for a byte-order
    // mark and drop it.
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = text.size(); i > 0;) {
        --i;
        if (i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate()) {
            *out++ = text.at(i - 1);
            *out++ = text.at(i);
            --i;
        } else {
            *out++ = text.at(i);
        }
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
