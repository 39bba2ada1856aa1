// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of closing the balloons when the program is activated or deactivated.
#include "components/activation_watcher.h"
#include "components/balloon.h"
#include "../support/offscreen_warnings.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

class TestActivationWatcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { FailOnUnexpectedWarnings(); }

    void reportedChangeClosesAll();
    void focusComingAndGoingClosesAll();
    void hidingOurOwnWindowKeepsTheBalloons();
};

void TestActivationWatcher::reportedChangeClosesAll()
{
    ActivationWatcher watcher;
    Balloon en, ru;
    QStringList events;
    connect(&en, &Balloon::CloseHintWindow, this, [&] { events.append("en"); });
    connect(&ru, &Balloon::CloseHintWindow, this, [&] {
        events.append("ru");
        en.Hide(); // the pair's own rule; the English balloon must not close twice
    });
    en.Show(QStringLiteral(" English"), 300, 200);
    ru.Show(QStringLiteral(" Русский"), 300, 226);

    watcher.ProgramActivationChanged();
    QCOMPARE(events, (QStringList{"ru", "en"}));
    QVERIFY(!en.IsOpen() && !ru.IsOpen());

    watcher.ProgramActivationChanged();
    QCOMPARE(events.size(), 2);
}

void TestActivationWatcher::focusComingAndGoingClosesAll()
{
    ActivationWatcher watcher;
    Balloon balloon;
    balloon.Show(QStringLiteral(" shown from the tray"), 300, 200);

    // The program comes forward: a window of ours takes the focus.
    QWidget settings;
    settings.show();
    settings.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&settings));
    QVERIFY(!balloon.IsOpen());

    // Focus moving between two of our windows is no activation change.
    balloon.Show(QStringLiteral(" test button"), 300, 200);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(balloon.IsOpen());

    // The learner switches to another program: the window system reports that no window of
    // ours has the focus (offscreen has no other program to switch to, so say it for it).
    Q_EMIT qGuiApp->focusWindowChanged(nullptr);
    QVERIFY(!balloon.IsOpen());

    // A balloon window is never the program being active, even if it had the focus.
    balloon.Show(QStringLiteral(" after the switch"), 300, 200);
    QVERIFY(QTest::qWaitForWindowExposed(balloon.Window()));
    Q_EMIT qGuiApp->focusWindowChanged(balloon.Window()->windowHandle());
    QVERIFY(balloon.IsOpen());

    // Coming back closes it.
    Q_EMIT qGuiApp->focusWindowChanged(settings.windowHandle());
    QVERIFY(!balloon.IsOpen());
}

// The manual run shows its first balloon and then hides its window: the focus
// leaves with the window, but the program was not deactivated by anyone.
void TestActivationWatcher::hidingOurOwnWindowKeepsTheBalloons()
{
    QWidget manualWindow;
    manualWindow.show();
    manualWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&manualWindow));
    ActivationWatcher watcher;
    Q_EMIT qGuiApp->focusWindowChanged(manualWindow.windowHandle());
    Balloon balloon;
    balloon.Show(QStringLiteral(" first text"), 300, 200);
    manualWindow.hide();
    Q_EMIT qGuiApp->focusWindowChanged(nullptr);
    QVERIFY(balloon.IsOpen());

    // The learner clicking back into the program afterwards still closes it.
    manualWindow.show();
    Q_EMIT qGuiApp->focusWindowChanged(manualWindow.windowHandle());
    QVERIFY(!balloon.IsOpen());
}

QTEST_MAIN(TestActivationWatcher)
#include "test_activation_watcher.moc"
