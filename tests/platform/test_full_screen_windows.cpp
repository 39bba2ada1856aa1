// SPDX-License-Identifier: GPL-3.0-or-later
// The system's notification state as the program reads it: on a desktop where nothing runs full screen, not busy.
#include "platform/full_screen.h"

#include <QRegularExpression>
#include <QTest>

class TestFullScreenWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void idleDesktopIsNotFullScreen()
    {
        // Asked twice: the answer is read afresh each time, with nothing kept between.
        QVERIFY(!FocusedWindowIsFullScreen());
        QVERIFY(!FocusedWindowIsFullScreen());
    }
};

QTEST_GUILESS_MAIN(TestFullScreenWindows)
#include "test_full_screen_windows.moc"
