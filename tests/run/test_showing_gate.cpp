// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a due showing goes ahead: the pause, its end, and the quiet over full-screen windows, on a clock driven by hand.
#include "run/showing_gate.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QTest>

class TestShowingGate : public QObject {
    Q_OBJECT
    QDateTime m_now;
    bool m_fullScreen = false;
    int m_queries = 0;
    std::unique_ptr<ShowingGate> m_gate;

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        m_now = QDateTime(QDate(2026, 3, 1), QTime(14, 20), Qt::UTC);
        m_fullScreen = false;
        m_queries = 0;
        m_gate = std::make_unique<ShowingGate>([this] { return m_now; }, [this] { ++m_queries; return m_fullScreen; });
    }

    void quietHoldsBackOnlyOverFullScreen_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("quiet, normal window") << true << false << true;
        QTest::newRow("quiet, full screen") << true << true << false;
        QTest::newRow("not quiet, full screen") << false << true << true;
        QTest::newRow("not quiet, normal window") << false << false << true;
    }
    void quietHoldsBackOnlyOverFullScreen()
    {
        QFETCH(bool, quiet);
        QFETCH(bool, fullScreen);
        QFETCH(bool, allowed);
        QVERIFY(m_gate->Quiet()); // on until the learner turns it off
        m_gate->SetQuiet(quiet);
        m_fullScreen = fullScreen;
        QCOMPARE(m_gate->ShowingAllowed(), allowed);
        // The window system is not asked when its answer changes nothing.
        QCOMPARE(m_queries, quiet ? 1 : 0);
    }

    void timedPauseEndsOnTheMinute_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::newRow("15 minutes") << 15;
        QTest::newRow("1 hour") << 60;
    }
    void timedPauseEndsOnTheMinute()
    {
        QFETCH(int, minutes);
        m_gate->PauseFor(minutes);
        QVERIFY(m_gate->Paused() && !m_gate->PausedUntilRestart());
        QCOMPARE(m_gate->PauseEnd(), m_now.addSecs(minutes * 60));
        const QDateTime start = m_now;
        m_now = start.addSecs(minutes * 60 - 1);
        QVERIFY(!m_gate->ShowingAllowed());
        QCOMPARE(m_queries, 0); // a pause needs no look at the screen
        m_now = start.addSecs(minutes * 60);
        QVERIFY(!m_gate->Paused());
        QVERIFY(!m_gate->PauseEnd().isValid());
        QVERIFY(m_gate->ShowingAllowed());
    }

    void pauseUntilRestartOutlastsAnyTime()
    {
        m_gate->PauseFor(15);
        m_gate->PauseUntilRestart();
        m_now = m_now.addDays(3);
        QVERIFY(m_gate->Paused() && m_gate->PausedUntilRestart());
        QVERIFY(!m_gate->PauseEnd().isValid());
        QVERIFY(!m_gate->ShowingAllowed());
        m_gate->Resume();
        QVERIFY(!m_gate->Paused() && m_gate->ShowingAllowed());
    }

    void resumeAndANewPauseReplaceTheOld()
    {
        m_gate->PauseFor(60);
        m_gate->PauseFor(15);
        QCOMPARE(m_gate->PauseEnd(), m_now.addSecs(15 * 60));
        m_gate->Resume();
        QVERIFY(!m_gate->Paused());
        QVERIFY(m_gate->ShowingAllowed());
    }

    void keptEndInThePastIsNoPause()
    {
        m_gate->PauseUntil(m_now.addSecs(-1));
        QVERIFY(!m_gate->Paused());
        m_gate->PauseUntil(QDateTime());
        QVERIFY(!m_gate->Paused());
        m_gate->PauseUntil(m_now.addSecs(600));
        QVERIFY(m_gate->Paused());
        QCOMPARE(m_gate->PauseEnd(), m_now.addSecs(600));
    }
};

QTEST_GUILESS_MAIN(TestShowingGate)
#include "test_showing_gate.moc"
