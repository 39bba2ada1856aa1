// SPDX-License-Identifier: GPL-3.0-or-later
// One training entry: turning a stored line back and splitting it into its two texts.
#pragma once

#include <QString>

#include <random>

// The characters of the text in reverse order.
QString ReverseText(const QString &text);

struct EntryTexts {
    QString english; // one space, then what stands before the first "="
    QString russian; // one space, then what follows it (the whole line without "=")
};

// Cuts a plain-order line at its first "="; nothing is trimmed.
EntryTexts SplitEntryText(const QString &line);

// A uniformly drawn index from 0 to count - 1; -1 for an empty list.
int DrawEntryIndex(std::mt19937 &random, int count);
