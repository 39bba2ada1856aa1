// SPDX-License-Identifier: GPL-3.0-or-later
// The run's timers: what enabling, disabling and a new interval do to the count.
#include "components/precise_timer.h"

#include <QSignalSpy>
#include <QTest>

// Checks PreciseTimer through its remaining time and its Timer signal: enabling twice or setting
// the same interval leaves a running count alone, a different interval restarts it, and disabling
// drops it.
class TestPreciseTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void enablingAnEnabledTimerKeepsItsCount()
    {
        PreciseTimer timer(10000);
        timer.SetEnabled(true);
        QTest::qWait(60);
        const int before = timer.RemainingTime();
        // At least 60 ms of the 10000 have passed; a restart would push the figure back up.
        QVERIFY(before <= 9940);
        timer.SetEnabled(true);
        QVERIFY(timer.RemainingTime() <= before);
    }

    void newIntervalRestartsTheCountTheSameOneDoesNot()
    {
        PreciseTimer timer(10000);
        timer.SetEnabled(true);
        QTest::qWait(60);
        timer.SetInterval(10000);
        QVERIFY(timer.RemainingTime() <= 9940);
        timer.SetInterval(20000);
        QVERIFY(timer.RemainingTime() > 19000);
    }

    void disablingDropsTheCount()
    {
        PreciseTimer timer(10000);
        timer.SetEnabled(true);
        timer.SetEnabled(false);
        QCOMPARE(timer.RemainingTime(), -1);
        timer.SetInterval(5000);
        // A new interval on a disabled timer is stored but does not start it; -1 still means no
        // count is running.
        QCOMPARE(timer.RemainingTime(), -1);
        timer.SetEnabled(true);
        QVERIFY(timer.RemainingTime() > 4000);
    }

    void ticksOncePerIntervalWhileEnabled()
    {
        PreciseTimer timer(20);
        QSignalSpy ticks(&timer, &PreciseTimer::Timer);
        timer.SetEnabled(true);
        QTRY_VERIFY(ticks.count() >= 3);
        timer.SetEnabled(false);
        const int count = ticks.count();
        // Four intervals of 20 ms pass, enough for a tick that outlived the disabling to show.
        QTest::qWait(80);
        QCOMPARE(ticks.count(), count);
    }
};

QTEST_GUILESS_MAIN(TestPreciseTimer)
#include "test_precise_timer.moc"
