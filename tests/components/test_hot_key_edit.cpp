// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the hot-key edit: typed combinations, their value and text, and emptying it.
#include "components/hot_key_edit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// Drives a real HotKeyEdit with synthetic key events and checks three things: the 16-bit value
// from HotKey(), the text shown, and how often HotKeyChanged fires. The value holds a key code in
// its low byte and the modifiers above it: 0x2000 for Shift, 0x4000 for Ctrl, 0x8000 for Alt. The
// number 32849 used throughout is 0x8000 | 0x51, shown as "Alt+Q". Slots ending in _data supply
// the rows that the slot of the same name fetches.
class TestHotKeyEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Showing a window on the offscreen platform always draws this one notice.
        QTest::failOnWarning(QRegularExpression("^(?!This plugin does not support propagateSizeHints).*"));
    }

    void typedCombination_data();
    void typedCombination();
    void clearingKeys_data();
    void clearingKeys();
    void modifiedClearingKeyIsACombination();
    void setHotKeyShowsText_data();
    void setHotKeyShowsText();
    void heldModifiersShownUntilReleased();
    void keyWithoutCodeKeepsCombination();
    void windowShortcutDoesNotStealTypedCombination();
};

void TestHotKeyEdit::typedCombination_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("Ctrl+K") << int(Qt::Key_K) << Qt::KeyboardModifiers(Qt::ControlModifier) << (0x4000 | 0x4B)
                            << "Ctrl+K";
    QTest::newRow("Alt+Q") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::AltModifier) << 32849 << "Alt+Q";
    QTest::newRow("all modifiers in written order")
        << int(Qt::Key_F5) << (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier) << (0xE000 | 0x74)
        << "Shift+Ctrl+Alt+F5";
    QTest::newRow("letter alone kept") << int(Qt::Key_Q) << Qt::KeyboardModifiers() << 0x51 << "Q";
    QTest::newRow("function key alone kept") << int(Qt::Key_F5) << Qt::KeyboardModifiers() << 0x74 << "F5";
    // With Shift held, Qt reports the character "!" and not the digit. The value still has to
    // carry 0x31, the code of the 1 key, so the edit must work back from the character to its key.
    QTest::newRow("shifted digit names its key")
        << int(Qt::Key_Exclam) << Qt::KeyboardModifiers(Qt::ShiftModifier) << (0x2000 | 0x31) << "Shift+1";
    // The letter sits on the Q key of a Russian layout, so the row expects the same value as a
    // Latin Alt+Q.
    QTest::newRow("Russian layout letter names its key")
        << 0x0419 /* Й */ << Qt::KeyboardModifiers(Qt::AltModifier) << 32849 << "Alt+Q";
    // The keypad digit has its own code, 0x61 where the main row has 0x31. The text is "Ctrl+1"
    // for both, so the value alone tells them apart.
    QTest::newRow("keypad digit") << int(Qt::Key_1) << (Qt::KeypadModifier | Qt::ControlModifier)
                                  << (0x4000 | 0x61) << "Ctrl+1";
    QTest::newRow("Meta is not part of the value")
        << int(Qt::Key_K) << (Qt::MetaModifier | Qt::ControlModifier) << (0x4000 | 0x4B) << "Ctrl+K";
}

void TestHotKeyEdit::typedCombination()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, value);
    QFETCH(QString, text);

    HotKeyEdit edit;
    // Starting from Alt+Q makes the two rows that type Alt+Q again a no-change case, for which the
    // last check expects no signal. The other rows must give exactly one.
    edit.setHotKey(32849);
    QSignalSpy changed(&edit, &HotKeyEdit::HotKeyChanged);
    // Sent with its text, as the platform does: QTest cannot name a Cyrillic key by itself.
    const QString typed = key < 0x10000 ? QString(QChar(key)) : QString();
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key(key), typed, modifiers);
    QCOMPARE(edit.HotKey(), quint16(value));
    QCOMPARE(edit.text(), text);
    QCOMPARE(changed.count(), value == 32849 ? 0 : 1);
}

void TestHotKeyEdit::clearingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("Delete") << int(Qt::Key_Delete);
}

// Either key pressed without modifiers empties the edit: the value becomes 0, the text is empty,
// and the single signal carries the new value 0.
void TestHotKeyEdit::clearingKeys()
{
    QFETCH(int, key);
    HotKeyEdit edit;
    edit.setHotKey(32849);
    QSignalSpy changed(&edit, &HotKeyEdit::HotKeyChanged);
    QTest::keyClick(&edit, Qt::Key(key));
    QCOMPARE(edit.HotKey(), quint16(0));
    QCOMPARE(edit.text(), QString());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<quint16>(), quint16(0));
}

// With modifiers held, Delete is an ordinary key and no longer empties the edit: 0x4000 | 0x8000
// gives 0xC000, and 0x2E is the key.
void TestHotKeyEdit::modifiedClearingKeyIsACombination()
{
    HotKeyEdit edit;
    QTest::keyClick(&edit, Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(edit.HotKey(), quint16(0xC000 | 0x2E));
    QCOMPARE(edit.text(), "Ctrl+Alt+Del");
}

void TestHotKeyEdit::setHotKeyShowsText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("Alt+Q") << 32849 << "Alt+Q";
    QTest::newRow("none") << 0 << "";
    QTest::newRow("Ctrl+K") << (0x4000 | 0x4B) << "Ctrl+K";
}

void TestHotKeyEdit::setHotKeyShowsText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    HotKeyEdit edit;
    // Ctrl+Q differs from each row's value, so the text checked below must come from the second
    // call.
    edit.setHotKey(0x4000 | 0x51);
    QSignalSpy changed(&edit, &HotKeyEdit::HotKeyChanged);
    edit.setHotKey(quint16(value));
    QCOMPARE(edit.HotKey(), quint16(value));
    QCOMPARE(edit.text(), text);
    // Setting from code is silent; the signal reports typed changes.
    QCOMPARE(changed.count(), 0);
}

void TestHotKeyEdit::heldModifiersShownUntilReleased()
{
    // Single events as the platform sends them: a modifier key's own events carry the
    // modifier state from before the event.
    const auto send = [](QWidget *target, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(target, &event);
    };
    HotKeyEdit edit;
    edit.setHotKey(32849);
    // The event says no modifier is held yet, so the edit has to add Ctrl from the key itself to
    // show "Ctrl+".
    send(&edit, QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(edit.text(), "Ctrl+");
    send(&edit, QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier);
    QCOMPARE(edit.text(), "Shift+Ctrl+");
    // The reverse case: the state still contains Shift, and the edit has to take it out to fall
    // back to "Ctrl+".
    send(&edit, QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(edit.text(), "Ctrl+");
    // Once the last modifier is up, the stored combination is shown again, and its value was not
    // touched meanwhile.
    send(&edit, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(edit.text(), "Alt+Q");
    QCOMPARE(edit.HotKey(), quint16(32849));
}

void TestHotKeyEdit::keyWithoutCodeKeepsCombination()
{
    HotKeyEdit edit;
    edit.setHotKey(32849);
    // A dead key sent without text gives the edit no key code to store, so the earlier combination
    // must survive.
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_Dead_Grave, QString(), Qt::ControlModifier);
    QCOMPARE(edit.HotKey(), quint16(32849));
    QCOMPARE(edit.text(), "Alt+Q");
}

// The window owns an Alt+K action while the edit has the focus. The keystroke must end up as the
// edit's value, 0x804B, and the action must stay untriggered.
void TestHotKeyEdit::windowShortcutDoesNotStealTypedCombination()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new HotKeyEdit;
    layout->addWidget(edit);
    auto *action = new QAction(&window);
    action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_K));
    window.addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);

    window.show();
    window.activateWindow();
    // Shortcuts of a window are matched while it is active, so without this wait the test could
    // pass without a real contest for the key.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    QTest::keyClick(edit, Qt::Key_K, Qt::AltModifier);
    QCOMPARE(edit->HotKey(), quint16(0x8000 | 0x4B));
    QCOMPARE(triggered.count(), 0);
}

QTEST_MAIN(TestHotKeyEdit)
#include "test_hot_key_edit.moc"
