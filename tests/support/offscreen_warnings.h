// SPDX-License-Identifier: GPL-3.0-or-later
// What the offscreen platform says about what it cannot do; any other warning fails a window test.
#pragma once

#include <QRegularExpression>
#include <QTest>

inline void FailOnUnexpectedWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(
        "^(?!This plugin does not support (propagateSizeHints\\(\\)|setting window masks|raise\\(\\)|grabbing the keyboard)$"
        "|QObject::connect: No such signal QPlatformNativeInterface::systemTrayWindowChanged\\(QScreen\\*\\)$).*")));
}
