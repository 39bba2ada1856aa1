// SPDX-License-Identifier: GPL-3.0-or-later
// What every harness shares: a failed invariant aborts with its reason, so libFuzzer keeps the input.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

// Printed with the offending texts escaped, then abort(): libFuzzer treats it
// as a crash and writes the input to a crash-* file.
[[noreturn]] inline void FuzzFail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "INVARIANT BROKEN: %s\n", what);
    if (!detail.isEmpty()) {
        QString escaped;
        for (const QChar c : detail) {
            const char16_t u = c.unicode();
            if (u == u'\\')
                escaped += QStringLiteral("\\\\");
            else if (u >= 0x20 && u < 0x7F)
                escaped += c;
            else
                escaped += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        }
        std::fprintf(stderr, "  %s\n", escaped.toUtf8().constData());
    }
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                                  \
    do {                                                               \
        if (!(condition))                                              \
            FuzzFail(#condition " (" __FILE__ ")", (detail));          \
    } while (false)
