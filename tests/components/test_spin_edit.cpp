// SPDX-License-Identifier: GPL-3.0-or-later
// Window tests of the whole-number spin edit: typing, leaving, stepping, setting from code, assistive access.
#include "components/spin_edit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <limits>

// Drives SpinEdit in a small window with key presses, mouse clicks, direct calls and the
// accessibility interface, comparing the text shown with the number from Value(). The two can
// differ while typing: the text stays as typed, while the number is already held within the range,
// and leaving the edit or pressing Return brings the text into line. The window helper sets up the
// edits and moves the focus, which is what starts and ends an edit. This declaration lets long
// double values travel in the test data table.
Q_DECLARE_METATYPE(long double)

namespace {

// A window with the distance edit and a timing edit as the settings window
// has them, and a line edit to move the focus to.
struct Window {
    // Must stay the first member: the widgets below are built with it as their parent, and members
    // are initialised in the order of declaration. The parent also deletes them.
    QWidget window;
    SpinEdit *distance = new SpinEdit(&window);
    SpinEdit *timing = new SpinEdit(&window);
    QLineEdit *elsewhere = new QLineEdit(&window);

    // Each range is set before its value because setValue clamps to the range in force. Tests
    // count on the starting values 26 and 12.
    Window()
    {
        distance->setRange(0, 999);
        distance->setValue(26);
        distance->setAccessibleName(QStringLiteral("Расстояние, пикселей"));
        timing->setRange(1, 9999);
        timing->setValue(12);
        // Placed by hand, at the settings window's size for these edits.
        window.resize(153, 100);
        distance->setGeometry(8, 8, 137, 22);
        timing->setGeometry(8, 38, 137, 22);
        elsewhere->setGeometry(8, 68, 137, 22);
    }

    // Returns whether the window became active. Tests that depend on keyboard focus must call this
    // first; those that just call setters work on the hidden window.
    bool Show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Turns the name in a data row into the edit; a name other than "timing" gives the distance
    // edit.
    SpinEdit *Edit(const QString &name) { return name == QLatin1String("timing") ? timing : distance; }

    // Focus in the edit with its whole text selected, as typing over it starts.
    void Enter(SpinEdit *edit)
    {
        edit->setFocus(Qt::OtherFocusReason);
        // The focus may arrive after some event processing, so this waits for it instead of
        // checking once.
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
    }

    // Moving the focus away, as the Tab key would, ends the edit and triggers the clamping of its
    // text.
    void Leave()
    {
        elsewhere->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(elsewhere->hasFocus());
    }
};

// Types the characters one key at a time, beyond Latin-1 too.
void Type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // ASCII characters go through keyClick, which works out the key. Others are sent as text
        // with an unknown key, because keyClick takes a single Latin-1 character.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// Each test builds its own Window, so values, focus and signal counts start afresh.
class TestSpinEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void typedTextClampedOnLeaving_data();
    void typedTextClampedOnLeaving();
    void returnClampsLikeLeaving();
    void refusesOtherCharacters_data();
    void refusesOtherCharacters();
    void keysStepAndClamp_data();
    void keysStepAndClamp();
    void arrowButtonsStep();
    void setValueRoundsAndClamps_data();
    void setValueRoundsAndClamps();
    void setRangeClampsCurrentValue();
    void valueChangedOnlyWhenTheNumberChanges();
    void reachableByAssistiveTechnology();
    void fitsItsGroup();
};

void TestSpinEdit::typedTextClampedOnLeaving_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("readWhileTyping");
    QTest::addColumn<QString>("textAfterLeaving");

    // The number read while "1500" is still on screen is already 999, and after leaving the text
    // becomes "999" too.
    QTest::newRow("above the maximum") << "distance" << "1500" << 999 << "999";
    QTest::newRow("cleared timing") << "timing" << "" << 1 << "1";
    QTest::newRow("cleared distance") << "distance" << "" << 0 << "0";
    // A sign without digits counts as no number, like an empty text, and reads as the minimum.
    QTest::newRow("lone minus") << "distance" << "-" << 0 << "0";
    QTest::newRow("lone plus on a timing") << "timing" << "+" << 1 << "1";
    QTest::newRow("below the minimum") << "timing" << "-40" << 1 << "1";
    QTest::newRow("in range, with sign and zeros") << "distance" << "+0042" << 42 << "42";
    // The 24 digits exceed any integer type in use, so the reading has to end at the maximum and
    // must not wrap around or fail.
    QTest::newRow("longer than any int") << "timing" << "123456789012345678901234" << 9999 << "9999";
    QTest::newRow("in range stays") << "timing" << "600" << 600 << "600";
}

void TestSpinEdit::typedTextClampedOnLeaving()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(int, readWhileTyping);
    QFETCH(QString, textAfterLeaving);

    Window w;
    QVERIFY(w.Show());
    SpinEdit *spin = w.Edit(edit);
    QSignalSpy finished(spin, &QAbstractSpinBox::editingFinished);
    w.Enter(spin);
    // Removes the selected text explicitly, since the rows with nothing to type would otherwise
    // leave the old number in place.
    QTest::keyClick(spin, Qt::Key_Backspace);
    QTest::keyClicks(spin, typed);
    QCOMPARE(spin->text(), typed);
    QCOMPARE(spin->Value(), static_cast<long double>(readWhileTyping));

    w.Leave();
    QCOMPARE(spin->text(), textAfterLeaving);
    QCOMPARE(spin->Value(), static_cast<long double>(readWhileTyping));
    // Clamping the text on leaving must not report the end of the edit a second time.
    QCOMPARE(finished.size(), 1);
}

void TestSpinEdit::returnClampsLikeLeaving()
{
    Window w;
    QVERIFY(w.Show());
    QSignalSpy finished(w.distance, &QAbstractSpinBox::editingFinished);
    // Whoever hears of the finished edit already sees the clamped text.
    QString seen;
    // Captures the text at the moment of the signal. Looking at it afterwards could not show
    // whether clamping came before or after the signal.
    connect(w.distance, &QAbstractSpinBox::editingFinished, this, [&] { seen = w.distance->text(); });
    w.Enter(w.distance);
    QTest::keyClicks(w.distance, QStringLiteral("5000"));
    QTest::keyClick(w.distance, Qt::Key_Return);
    QCOMPARE(w.distance->text(), QStringLiteral("999"));
    QCOMPARE(seen, QStringLiteral("999"));
    QCOMPARE(finished.size(), 1);
    // Return completes the edit without moving the focus on.
    QVERIFY(w.distance->hasFocus());
}

void TestSpinEdit::refusesOtherCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("refusals");

    QTest::newRow("letter") << "a" << "26" << 1;
    QTest::newRow("Cyrillic letter") << "ж" << "26" << 1;
    QTest::newRow("decimal point") << "." << "26" << 1;
    QTest::newRow("comma") << "," << "26" << 1;
    QTest::newRow("space") << " " << "26" << 1;
    // Refusal works per character: x and y are dropped and counted, while 4 and 2 are appended to
    // 26, giving "2642".
    QTest::newRow("letters between digits") << "4x2y" << "2642" << 2;
    // A sign is accepted at the start of the text but refused behind the digits.
    QTest::newRow("sign after a digit") << "-" << "26" << 1;
    QTest::newRow("digits") << "7" << "267" << 0;
}

void TestSpinEdit::refusesOtherCharacters()
{
    QFETCH(QString, typed);
    QFETCH(QString, textAfter);
    QFETCH(int, refusals);

    Window w;
    QVERIFY(w.Show());
    QSignalSpy refused(w.distance, &SpinEdit::inputRefused);
    w.distance->setFocus();
    QTRY_VERIFY(w.distance->hasFocus());
    // Puts the cursor behind "26" and drops any selection, so typed characters are appended and do
    // not replace the number.
    QTest::keyClick(w.distance, Qt::Key_End);
    Type(w.distance, typed);
    QCOMPARE(w.distance->text(), textAfter);
    QCOMPARE(refused.size(), refusals);
}

void TestSpinEdit::keysStepAndClamp_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("up from 26") << "distance" << "26" << int(Qt::Key_Up) << 1 << "27";
    QTest::newRow("down from 26") << "distance" << "26" << int(Qt::Key_Down) << 3 << "23";
    QTest::newRow("down stops at 0") << "distance" << "1" << int(Qt::Key_Down) << 3 << "0";
    QTest::newRow("up stops at 999") << "distance" << "998" << int(Qt::Key_Up) << 3 << "999";
    QTest::newRow("down stops at 1 on a timing") << "timing" << "2" << int(Qt::Key_Down) << 2 << "1";
    // An empty timing reads as its minimum 1, and one step up makes it 2.
    QTest::newRow("up from an empty timing") << "timing" << "" << int(Qt::Key_Up) << 1 << "2";
    // The typed number is clamped before the step, so 1500 becomes 999 and then 998. In the next
    // row -7 becomes 0 and then 1.
    QTest::newRow("down from typed 1500") << "distance" << "1500" << int(Qt::Key_Down) << 1 << "998";
    QTest::newRow("up from typed -7") << "distance" << "-7" << int(Qt::Key_Up) << 1 << "1";
}

void TestSpinEdit::keysStepAndClamp()
{
    QFETCH(QString, edit);
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(QString, textAfter);

    Window w;
    QVERIFY(w.Show());
    SpinEdit *spin = w.Edit(edit);
    w.Enter(spin);
    spin->setText(start);
    // Steps beyond a limit have no effect: from 1, three presses down give 0, 0 and 0.
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(spin, Qt::Key(key));
    QCOMPARE(spin->text(), textAfter);
}

void TestSpinEdit::arrowButtonsStep()
{
    Window w;
    QVERIFY(w.Show());
    SpinEdit *spin = w.distance;
    // The option is filled by hand because the spin box's own initStyleOption is protected. Button
    // symbols and frame are copied since they influence where the style puts the arrows.
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = spin->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = spin->hasFrame();
    const QRect up = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
    const QRect down = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, spin);
    // A style that gives no arrow area would make the clicks below land somewhere meaningless, so
    // the test stops here instead.
    QVERIFY(up.isValid() && down.isValid());

    QTest::mouseClick(spin, Qt::LeftButton, {}, up.center());
    QCOMPARE(spin->text(), QStringLiteral("27"));
    QTest::mouseClick(spin, Qt::LeftButton, {}, down.center());
    QTest::mouseClick(spin, Qt::LeftButton, {}, down.center());
    QCOMPARE(spin->text(), QStringLiteral("25"));

    spin->setValue(999);
    // At the maximum the up arrow leaves 999 in place; the number does not wrap to 0.
    QTest::mouseClick(spin, Qt::LeftButton, {}, up.center());
    QCOMPARE(spin->text(), QStringLiteral("999"));
}

void TestSpinEdit::setValueRoundsAndClamps_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("text");

    constexpr long double infinity = std::numeric_limits<long double>::infinity();
    // Halves go to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. Rounding halves upwards
    // would fail here and at 0.5 and 998.5.
    QTest::newRow("12.5 to even 12") << "distance" << 12.5L << "12";
    QTest::newRow("13.5 to even 14") << "distance" << 13.5L << "14";
    QTest::newRow("0.5 to even 0") << "distance" << 0.5L << "0";
    QTest::newRow("26.4 down") << "distance" << 26.4L << "26";
    QTest::newRow("26.6 up") << "distance" << 26.6L << "27";
    QTest::newRow("998.5 to even 998") << "distance" << 998.5L << "998";
    QTest::newRow("998.6 up to the maximum") << "distance" << 998.6L << "999";
    QTest::newRow("5000 to the maximum") << "distance" << 5000.0L << "999";
    QTest::newRow("negative to the minimum") << "distance" << -3.0L << "0";
    QTest::newRow("0 to the timing minimum") << "timing" << 0.0L << "1";
    QTest::newRow("1.5 to even 2") << "timing" << 1.5L << "2";
    // Far outside the range of int, so clamping has to happen before the conversion to a whole
    // number.
    QTest::newRow("huge to the timing maximum") << "timing" << 1e300L << "9999";
    QTest::newRow("infinity") << "timing" << infinity << "9999";
    QTest::newRow("minus infinity") << "timing" << -infinity << "1";
    // NaN compares false with both limits, so ordinary clamping would let it through; it has to
    // end at the minimum.
    QTest::newRow("NaN to the minimum") << "timing" << std::numeric_limits<long double>::quiet_NaN() << "1";
}

void TestSpinEdit::setValueRoundsAndClamps()
{
    QFETCH(QString, edit);
    QFETCH(long double, value);
    QFETCH(QString, text);

    Window w;
    SpinEdit *spin = w.Edit(edit);
    spin->setValue(value);
    QCOMPARE(spin->text(), text);
    // Value() returns the rounded and clamped number, not the one passed in.
    QCOMPARE(spin->Value(), static_cast<long double>(text.toInt()));
}

// A new range pulls the current number to its nearer limit: 26 rises to 30 in 30 to 40, and 40
// falls to 35 in 0 to 35.
void TestSpinEdit::setRangeClampsCurrentValue()
{
    Window w;
    w.distance->setRange(30, 40);
    QCOMPARE(w.distance->text(), QStringLiteral("30"));
    QCOMPARE(w.distance->minValue(), 30);
    QCOMPARE(w.distance->maxValue(), 40);
    w.distance->setValue(40);
    w.distance->setRange(0, 35);
    QCOMPARE(w.distance->text(), QStringLiteral("35"));
}

void TestSpinEdit::valueChangedOnlyWhenTheNumberChanges()
{
    Window w;
    QVERIFY(w.Show());
    QSignalSpy changed(w.distance, &SpinEdit::valueChanged);

    w.distance->setValue(26); // already there
    QCOMPARE(changed.size(), 0);
    w.distance->setValue(30);
    QCOMPARE(changed.size(), 1);

    w.Enter(w.distance);
    // Home drops the selection made by Enter, so the zero is inserted in front of "30" and does
    // not replace it.
    QTest::keyClick(w.distance, Qt::Key_Home);
    QTest::keyClick(w.distance, Qt::Key_0); // "030" still reads 30
    QCOMPARE(w.distance->text(), QStringLiteral("030"));
    QCOMPARE(changed.size(), 1);
    QTest::keyClick(w.distance, Qt::Key_End);
    // The text is now "0301", which reads 301: the second change.
    QTest::keyClick(w.distance, Qt::Key_1);
    QCOMPARE(changed.size(), 2);
    QTest::keyClick(w.distance, Qt::Key_Up);
    // Stepping writes the number afresh, so the leading zero disappears.
    QCOMPARE(w.distance->text(), QStringLiteral("302"));
    QCOMPARE(changed.size(), 3);
    w.Leave(); // "302" stays: nothing to clamp, nothing changes
    QCOMPARE(changed.size(), 3);
}

void TestSpinEdit::reachableByAssistiveTechnology()
{
    Window w;
    QVERIFY(w.Show());
    w.distance->setFocus();
    // The focus must rest on the spin edit itself, because assistive tools ask the focused widget
    // for its role, name and value.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.distance));

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(w.distance);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::SpinBox);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Расстояние, пикселей"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("26"));
    QAccessibleValueInterface *value = accessible->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 26);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 999);
    // A number set through the accessibility interface is clamped like one set from code: 1234
    // becomes 999.
    value->setCurrentValue(1234);
    QCOMPARE(w.distance->text(), QStringLiteral("999"));
}

void TestSpinEdit::fitsItsGroup()
{
    // The edits stand 137 pixels wide in a group box 153 pixels wide.
    Window w;
    QVERIFY(w.timing->sizeHint().width() <= 137);
    // The minimum hint matters too, since a layout will not shrink a widget below it.
    QVERIFY(w.timing->minimumSizeHint().width() <= 137);
    QVERIFY(w.timing->sizeHint().height() <= 30);
}

// Widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestSpinEdit)
#include "test_spin_edit.moc"
