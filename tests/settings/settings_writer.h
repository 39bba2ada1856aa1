// SPDX-License-Identifier: GPL-3.0-or-later
// The keys and values the crash-safety test has its writer process save, shared by both sides.
#pragma once

#include <QString>

// Enough keys across a few sections that one pass of saves takes a while,
// with values of differing lengths so that a half-written file would show.
inline constexpr int kWriterKeys = 120;

inline QString WriterSection(int key)
{
    return QStringLiteral("Section%1").arg(key % 4);
}

inline QString WriterKey(int key)
{
    return QStringLiteral("Key%1").arg(key);
}

inline QString WriterValue(int generation, int key)
{
    return QStringLiteral("round %1 ключ %2 %3").arg(generation).arg(key).arg(QString(1 + (generation * 7 + key) % 40, u'x'));
}
