// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows hot-key backend on the real Windows platform: WM_HOTKEY becomes a press, a held combination is refused.
//
// Wine delivers a registered combination's key presses only while one of its own windows has
// the focus, so the presses are sent here as the system sends them: WM_HOTKEY posted to the
// window the backend registered on.
#include "platform/global_hot_key_backend.h"

#include <QGuiApplication>
#include <QTest>

#include <windows.h>

namespace {

constexpr UINT kAltQ = 'Q';

HWND HotKeyWindow()
{
    return FindWindowW(nullptr, L"Quillora hot key");
}

void PostPress(HWND window, UINT modifiers, UINT key)
{
    PostMessageW(window, WM_HOTKEY, 1, MAKELPARAM(modifiers, key));
    // Posted messages come through the event loop, as a real press does.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

class TestGlobalHotKeyWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void pressOfTheRegisteredCombinationArrives()
    {
        int presses = 0;
        auto backend = CreateGlobalHotKeyBackend([&presses] { ++presses; });
        HWND window = HotKeyWindow();
        QVERIFY(window != nullptr);

        QVERIFY(backend->Register(kAltQ, false, false, true));
        PostPress(window, MOD_ALT, kAltQ);
        QCOMPARE(presses, 1);
        PostPress(window, MOD_ALT, kAltQ);
        QCOMPARE(presses, 2);

        // Withdrawn, the combination is free for other programs and a late message does nothing.
        backend->Unregister();
        QVERIFY(RegisterHotKey(nullptr, 77, MOD_ALT, kAltQ));
        UnregisterHotKey(nullptr, 77);
        PostPress(window, MOD_ALT, kAltQ);
        QCOMPARE(presses, 2);
    }

    void combinationHeldByAnotherProgramIsRefused()
    {
        // Another registration of Ctrl+Alt+F12 holds it first, as another program would.
        QVERIFY(RegisterHotKey(nullptr, 78, MOD_CONTROL | MOD_ALT, VK_F12));
        int presses = 0;
        auto backend = CreateGlobalHotKeyBackend([&presses] { ++presses; });
        QVERIFY(!backend->Register(VK_F12, false, true, true));
        PostPress(HotKeyWindow(), MOD_CONTROL | MOD_ALT, VK_F12);
        QCOMPARE(presses, 0);
        UnregisterHotKey(nullptr, 78);

        // Once free, the same combination is granted.
        QVERIFY(backend->Register(VK_F12, false, true, true));
        backend->Unregister();
    }

    void registeringAgainReplacesTheCombination()
    {
        auto backend = CreateGlobalHotKeyBackend([] {});
        QVERIFY(backend->Register(kAltQ, false, false, true));
        QVERIFY(backend->Register('K', true, true, false));
        // Alt+Q was given back when Shift+Ctrl+K was taken.
        QVERIFY(RegisterHotKey(nullptr, 79, MOD_ALT, kAltQ));
        UnregisterHotKey(nullptr, 79);
        QVERIFY(!RegisterHotKey(nullptr, 80, MOD_SHIFT | MOD_CONTROL, 'K'));
        backend->Unregister();
        QVERIFY(RegisterHotKey(nullptr, 80, MOD_SHIFT | MOD_CONTROL, 'K'));
        UnregisterHotKey(nullptr, 80);
    }
};

int main(int argc, char *argv[])
{
    // The real platform, not the offscreen one the other tests use: the backend needs windows.
    qputenv("QT_QPA_PLATFORM", "windows");
    QGuiApplication app(argc, argv);
    TestGlobalHotKeyWindows test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_global_hot_key_windows.moc"
