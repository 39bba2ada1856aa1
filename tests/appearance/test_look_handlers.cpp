// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window's looks: the presets button, the default button and the swatches' colour drop-down.
#include "app/form1.h"
#include "appearance/style_presets.h"
#include "components/balloon.h"
#include "components/color_panel.h"
#include "components/color_picker.h"
#include "components/radio_button.h"
#include "components/spin_edit.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../support/offscreen_warnings.h"

#include <memory>

namespace {

QString Hex(quint32 value)
{
    return QStringLiteral("%1").arg(value, 6, 16, QChar(u'0')).toUpper();
}

// Indexes of the drop-down's fixed colours, row by row from 0.
constexpr int BlackCell = 0;          // row 1, column 1
constexpr int WhiteCell = 39;         // row 5, column 8
constexpr int LightGreyCell = 52;     // row 7, column 5: 0x00C9C9C9
constexpr int MoreColoursEntry = 64;  // "больше цветов..."

enum class Cancel { Esc, ClickOutside, OtherApplication };

} // namespace

Q_DECLARE_METATYPE(Cancel)

// A settings window on an empty program folder, with a log of the picker's two events as
// the window has handled them: which event, whether the drop-down is open, and the colour
// of the swatch being edited once the window's own handler has run.
class Window {
public:
    Window() : form(std::make_unique<TForm1>(dir.path() + '/'))
    {
        QObject::connect(form->ColorPicker, &ColorPicker::Change, [this] { Record(QStringLiteral("Change")); });
        QObject::connect(form->ColorPicker, &ColorPicker::DropChanged,
                         [this] { Record(QStringLiteral("DropChanged")); });
    }

    // Shown in the top-left corner, so that the drop-down fits below every swatch.
    bool Show()
    {
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            return false;
        form->move(0, 0);
        return QTest::qWaitFor([this] { return form->pos() == QPoint(0, 0); });
    }

    ColorPanel *Panel(int number) const { return Panels()[number - 1]; }
    QList<ColorPanel *> Panels() const
    {
        return {form->Panel1, form->Panel2, form->Panel3, form->Panel4,
                form->Panel5, form->Panel6, form->Panel7, form->Panel8};
    }
    QList<quint32> Colours() const
    {
        QList<quint32> colours;
        for (ColorPanel *panel : Panels())
            colours << panel->Color();
        return colours;
    }

    // A click through the window system, as the learner's mouse gives it.
    void Click(QWidget *widget) const
    {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(form.get(), widget->rect().center()));
    }

    ColorDropDown *DropDown() const { return form->ColorPicker->DropDown(); }
    ColorCell *Cell(int index) const { return DropDown()->Cells().at(index); }
    void ClickCell(int index) const
    {
        ColorCell *cell = Cell(index);
        QTest::mouseClick(DropDown()->windowHandle(), Qt::LeftButton, {},
                          cell->mapTo(DropDown(), cell->rect().center()));
    }
    void Key(Qt::Key key) const { QTest::keyClick(DropDown()->windowHandle(), key); }

    // Opens the drop-down from a swatch and picks a fixed colour with the mouse.
    void Pick(int panel, int cell)
    {
        Click(Panel(panel));
        ClickCell(cell);
    }

    void PressPresets(int times)
    {
        for (int i = 0; i < times; ++i)
            form->bt_PRESETS->click();
    }

    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    QStringList log;

private:
    void Record(const QString &event)
    {
        const auto *swatch = qobject_cast<ColorPanel *>(form->ColorPicker->Tag());
        log << QStringLiteral("%1 open=%2 swatch=%3")
                   .arg(event)
                   .arg(int(form->ColorPicker->DropDownOpen()))
                   .arg(swatch ? Hex(swatch->Color()) : QStringLiteral("none"));
    }
};

class TestLookHandlers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { FailOnUnexpectedWarnings(); }

    void presetsCycleAndNameTheLookOnTheTestButton();
    void presetRows_data();
    void presetRows();
    void userFontRowsAndTheFontEdit();
    void presetLeavesPlaceTimingsTrainingAndHints();
    void defaultLook_data();
    void defaultLook();
    void pickPaintsTheSwatch_data();
    void pickPaintsTheSwatch();
    void pickFromTheFinerChooser();
    void pickOfTheHeldColourStillPaints();
    void closingWithoutAPick_data();
    void closingWithoutAPick();
    void clickOnAnotherSwatchWhileOpen();
    void pickerTakesTheSwatchsPlace_data();
    void pickerTakesTheSwatchsPlace();
    void dropDownMarksTheColourPickedLast_data();
    void dropDownMarksTheColourPickedLast();
    void hintsOnScreenKeepTheirLook();
};

void TestLookHandlers::presetsCycleAndNameTheLookOnTheTestButton()
{
    Window w;
    QCOMPARE(w.form->bt_TEST->text(), QString("T E S T"));
    for (int press = 1; press <= 41; ++press) {
        w.form->bt_PRESETS->click();
        const int expected = (press - 1) % 20 + 1;
        QCOMPARE(w.form->PresetIndex, expected);
        QCOMPARE(w.form->bt_TEST->text(), QString::number(expected));
    }
}

void TestLookHandlers::presetRows_data()
{
    QTest::addColumn<int>("number");
    for (int n = 1; n <= 20; ++n)
        QTest::addRow("preset %d", n) << n;
}

void TestLookHandlers::presetRows()
{
    QFETCH(int, number);
    const StylePreset &row = StylePresets()[size_t(number - 1)];
    Window w;
    const QString fontBefore = w.form->edit_font_USER->text();
    w.PressPresets(number);

    QCOMPARE(w.form->bt_TEST->text(), QString::number(number));
    const QList<quint32> expectedColours(row.panels.begin(), row.panels.end());
    QCOMPARE(w.Colours(), expectedColours);

    // Exactly one button of each group, the row's.
    const QList<RadioButton *> families = {w.form->rb_font_Verdana, w.form->rb_font_Tahoma, w.form->rb_font_Lucida,
                                           w.form->rb_font_USER};
    for (int i = 0; i < families.size(); ++i)
        QCOMPARE(families[i]->isChecked(), i == int(row.family));
    QCOMPARE(w.form->rb_font_Bold->isChecked(), row.weight == StylePreset::Weight::Bold);
    QCOMPARE(w.form->rb_font_Normal->isChecked(), row.weight == StylePreset::Weight::Normal);
    QCOMPARE(w.form->rb_font_10->isChecked(), row.size == 10);
    QCOMPARE(w.form->rb_font_12->isChecked(), row.size == 12);
    QCOMPARE(w.form->rb_font_14->isChecked(), row.size == 14);
    QCOMPARE(w.form->edit_pan_zazor->Value(), static_cast<long double>(row.distance));
    QCOMPARE(w.form->cb_font_Italic->isChecked(), row.italic);
    QCOMPARE(w.form->cb_shadow->isChecked(), row.shadow);

    // The family's own click handler: the edit is usable only with the user font.
    QCOMPARE(w.form->edit_font_USER->isEnabled(), row.family == StylePreset::Family::User);
    if (row.ChangesUserFont())
        QCOMPARE(w.form->edit_font_USER->text(), QString::fromUtf8(row.userFont.data(), row.userFont.size()));
    else if (number < 4)
        QCOMPARE(w.form->edit_font_USER->text(), fontBefore);
}

void TestLookHandlers::userFontRowsAndTheFontEdit()
{
    // Only looks 4, 8, 14 and 15 write the font name; the others leave whatever the edit
    // holds, including a name the learner typed, and only disable the edit.
    struct Step { int preset; const char *typedBefore; const char *text; bool enabled; };
    const Step steps[] = {
        {1, "Arial", "Arial", false},        {2, nullptr, "Arial", false},        {3, nullptr, "Arial", false},
        {4, nullptr, "Consolas", true},      {5, nullptr, "Consolas", false},     {6, "Arial", "Arial", false},
        {7, nullptr, "Arial", false},        {8, nullptr, "Consolas", true},      {9, nullptr, "Consolas", false},
        {10, nullptr, "Consolas", false},    {11, nullptr, "Consolas", false},    {12, nullptr, "Consolas", false},
        {13, nullptr, "Consolas", false},    {14, nullptr, "Courier New", true},  {15, "Arial", "Courier New", true},
        {16, nullptr, "Courier New", false}, {17, nullptr, "Courier New", false}, {18, nullptr, "Courier New", false},
        {19, nullptr, "Courier New", false}, {20, nullptr, "Courier New", false}, {1, nullptr, "Courier New", false},
        {2, nullptr, "Courier New", false},  {3, nullptr, "Courier New", false},  {4, nullptr, "Consolas", true},
    };
    Window w;
    for (const Step &step : steps) {
        if (step.typedBefore)
            w.form->edit_font_USER->setText(QString::fromUtf8(step.typedBefore));
        w.form->bt_PRESETS->click();
        QCOMPARE(w.form->PresetIndex, step.preset);
        QCOMPARE(w.form->edit_font_USER->text(), QString::fromUtf8(step.text));
        QCOMPARE(w.form->edit_font_USER->isEnabled(), step.enabled);
        QCOMPARE(w.form->rb_font_USER->isChecked(), step.enabled);
    }
}

void TestLookHandlers::presetLeavesPlaceTimingsTrainingAndHints()
{
    Window w;
    w.form->rb_pos_RB->SetChecked(true);
    w.form->edit_timer_Start->setValue(30);
    w.form->edit_timer_Stop->setValue(20);
    w.form->rb_1125->SetChecked(true);
    w.PressPresets(3);
    QVERIFY(w.form->rb_pos_RB->isChecked());
    for (RadioButton *b : {w.form->rb_pos_LT, w.form->rb_pos_RT, w.form->rb_pos_C, w.form->rb_pos_LB})
        QVERIFY(!b->isChecked());
    QCOMPARE(w.form->edit_timer_Start->Value(), 30.0L);
    QCOMPARE(w.form->edit_timer_Stop->Value(), 20.0L);
    QVERIFY(w.form->rb_1125->isChecked());
    QVERIFY(!w.form->Hint_En->IsOpen());
    QVERIFY(!w.form->Hint_Ru->IsOpen());
}

void TestLookHandlers::defaultLook_data()
{
    QTest::addColumn<int>("presetsBefore");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<bool>("moveAway");

    QTest::newRow("after preset 14") << 14 << "Courier New" << true;
    QTest::newRow("after preset 7") << 7 << "Consolas" << true;
    QTest::newRow("after preset 20") << 20 << "Courier New" << false;
    QTest::newRow("right after start") << 0 << "Consolas" << true;
}

void TestLookHandlers::defaultLook()
{
    QFETCH(int, presetsBefore);
    QFETCH(QString, fontName);
    QFETCH(bool, moveAway);

    Window w;
    w.PressPresets(presetsBefore);
    if (moveAway) {
        w.form->rb_pos_LT->SetChecked(true);
        w.form->edit_timer_Start->setValue(30);
        w.form->edit_timer_Stop->setValue(20);
        w.form->cb_font_Italic->setChecked(true);
        w.form->cb_shadow->setChecked(true);
    }
    w.form->bt_DEFAULT->click();

    QCOMPARE(w.form->bt_TEST->text(), QString("T E S T"));
    const QList<quint32> colours = {0x00FFFFFF, 0x00000080, 0x00000000, 0x00FFFFFF,
                                    0x00FFFFFF, 0x00644D36, 0x00000000, 0x00FFFFFF};
    QCOMPARE(w.Colours(), colours);
    QVERIFY(w.form->rb_font_Verdana->isChecked());
    for (RadioButton *b : {w.form->rb_font_Tahoma, w.form->rb_font_Lucida, w.form->rb_font_USER})
        QVERIFY(!b->isChecked());
    QVERIFY(w.form->rb_font_Normal->isChecked() && !w.form->rb_font_Bold->isChecked());
    QVERIFY(w.form->rb_font_10->isChecked() && !w.form->rb_font_12->isChecked() && !w.form->rb_font_14->isChecked());
    QCOMPARE(w.form->edit_pan_zazor->Value(), 26.0L);
    QVERIFY(!w.form->cb_font_Italic->isChecked());
    QVERIFY(!w.form->cb_shadow->isChecked());
    QCOMPARE(w.form->edit_timer_Start->Value(), 12.0L);
    QCOMPARE(w.form->edit_timer_Stop->Value(), 8.0L);
    QVERIFY(w.form->rb_pos_C->isChecked());
    for (RadioButton *b : {w.form->rb_pos_LT, w.form->rb_pos_RT, w.form->rb_pos_LB, w.form->rb_pos_RB})
        QVERIFY(!b->isChecked());
    // The font name stays; the Verdana button's handler disables its edit.
    QCOMPARE(w.form->edit_font_USER->text(), fontName);
    QVERIFY(!w.form->edit_font_USER->isEnabled());
    QVERIFY(!w.form->Hint_En->IsOpen());

    // The presets go on after the look loaded last.
    QCOMPARE(w.form->PresetIndex, presetsBefore);
    w.form->bt_PRESETS->click();
    const int next = presetsBefore % 20 + 1;
    QCOMPARE(w.form->PresetIndex, next);
    QCOMPARE(w.form->bt_TEST->text(), QString::number(next));
    const StylePreset &row = StylePresets()[size_t(next - 1)];
    QCOMPARE(w.Colours(), QList<quint32>(row.panels.begin(), row.panels.end()));
    QCOMPARE(w.form->edit_pan_zazor->Value(), static_cast<long double>(row.distance));
}

void TestLookHandlers::pickPaintsTheSwatch_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<QList<int>>("keys"); // empty: a click on the cell below
    QTest::addColumn<int>("cell");
    QTest::addColumn<quint32>("expected");

    QTest::newRow("Panel6, click on row 7 column 5") << 6 << QList<int>{} << LightGreyCell << 0x00C9C9C9u;
    QTest::newRow("Panel1, click on black") << 1 << QList<int>{} << BlackCell << 0x00000000u;
    QTest::newRow("Panel3, Right then Enter") << 3 << QList<int>{Qt::Key_Right, Qt::Key_Enter} << -1 << 0x00003399u;
    QTest::newRow("Panel8, Down then Space") << 8 << QList<int>{Qt::Key_Down, Qt::Key_Space} << -1 << 0x00000080u;
}

void TestLookHandlers::pickPaintsTheSwatch()
{
    QFETCH(int, panel);
    QFETCH(QList<int>, keys);
    QFETCH(int, cell);
    QFETCH(quint32, expected);

    Window w;
    QVERIFY(w.Show());
    ColorPanel *swatch = w.Panel(panel);
    const QList<quint32> before = w.Colours();
    const QString colourBefore = Hex(swatch->Color());
    w.Click(swatch);
    QVERIFY(w.form->ColorPicker->DropDownOpen());
    QVERIFY(w.DropDown()->isVisible());
    QCOMPARE(w.log, QStringList{QStringLiteral("DropChanged open=1 swatch=%1").arg(colourBefore)});

    if (keys.isEmpty()) {
        w.ClickCell(cell);
    } else {
        for (int key : keys)
            w.Key(Qt::Key(key));
    }

    QCOMPARE(swatch->Color(), expected);
    QVERIFY(!w.form->ColorPicker->DropDownOpen());
    QVERIFY(!w.DropDown()->isVisible());
    QStringList expectedLog{QStringLiteral("DropChanged open=1 swatch=%1").arg(colourBefore)};
    // Black is what the picker holds at start: picking it again fires no change.
    if (expected != 0)
        expectedLog << QStringLiteral("Change open=1 swatch=%1").arg(Hex(expected));
    expectedLog << QStringLiteral("DropChanged open=0 swatch=%1").arg(Hex(expected));
    QCOMPARE(w.log, expectedLog);
    // Only the edited swatch changed.
    QList<quint32> after = before;
    after[panel - 1] = expected;
    QCOMPARE(w.Colours(), after);
    QVERIFY(!w.form->Hint_En->IsOpen());
}

void TestLookHandlers::pickFromTheFinerChooser()
{
    Window w;
    QVERIFY(w.Show());
    w.Click(w.form->Panel2);
    w.ClickCell(MoreColoursEntry);
    QCOMPARE(w.DropDown()->CurrentPage(), ColorDropDown::Page::Finer);
    QVERIFY(w.form->ColorPicker->DropDownOpen());
    QCOMPARE(w.form->Panel2->Color(), 0x00000080u);

    // A cell of the comb's outer ring: a strong colour, none of the fixed ones needed.
    ColorCell *cell = w.Cell(0);
    QCOMPARE(cell->CellKind(), ColorCell::Kind::Colour);
    const quint32 colour = cell->Value();
    QVERIFY(colour != 0x00000080u && colour != 0);
    w.ClickCell(0);
    QCOMPARE(w.form->Panel2->Color(), colour);
    QVERIFY(!w.form->ColorPicker->DropDownOpen());
    QCOMPARE(w.log.size(), 3);
}

void TestLookHandlers::pickOfTheHeldColourStillPaints()
{
    Window w;
    QVERIFY(w.Show());
    w.form->Panel4->SetColor(0x00123456);
    w.form->Panel1->SetColor(0x00654321);
    w.Pick(1, WhiteCell);
    QCOMPARE(w.form->Panel1->Color(), 0x00FFFFFFu);

    QSignalSpy changes(w.form->ColorPicker, &ColorPicker::Change);
    w.log.clear();
    w.Pick(4, WhiteCell);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(w.form->Panel4->Color(), 0x00FFFFFFu);
    QCOMPARE(w.log, (QStringList{QStringLiteral("DropChanged open=1 swatch=123456"),
                                 QStringLiteral("DropChanged open=0 swatch=FFFFFF")}));
}

void TestLookHandlers::closingWithoutAPick_data()
{
    QTest::addColumn<int>("pickedBefore"); // a fixed cell picked first for Panel1, or -1
    QTest::addColumn<int>("panel");
    QTest::addColumn<Cancel>("cancel");

    // Whatever was picked before, and however the drop-down is closed, the swatch keeps
    // its own colour: a cancel must not lose what the learner had.
    QTest::newRow("Panel2, Esc right after start") << -1 << 2 << Cancel::Esc;
    QTest::newRow("Panel1, click outside right after start") << -1 << 1 << Cancel::ClickOutside;
    QTest::newRow("Panel6, another application right after start") << -1 << 6 << Cancel::OtherApplication;
    QTest::newRow("Panel7, click outside after white for Panel1") << WhiteCell << 7 << Cancel::ClickOutside;
    QTest::newRow("Panel3, Esc after light grey for Panel1") << LightGreyCell << 3 << Cancel::Esc;
    QTest::newRow("Panel1 itself, Esc after white for it") << WhiteCell << 1 << Cancel::Esc;
}

void TestLookHandlers::closingWithoutAPick()
{
    QFETCH(int, pickedBefore);
    QFETCH(int, panel);
    QFETCH(Cancel, cancel);
    const quint32 expected = 0x00123456;

    Window w;
    QVERIFY(w.Show());
    if (pickedBefore >= 0) {
        w.form->Panel1->SetColor(0x00654321);
        w.Pick(1, pickedBefore);
        QCOMPARE(w.form->Panel1->Color(), w.Cell(pickedBefore)->Value());
    }
    ColorPanel *swatch = w.Panel(panel);
    swatch->SetColor(0x00123456);
    QList<quint32> others = w.Colours();
    w.log.clear();
    QSignalSpy presetsPressed(w.form->bt_PRESETS, &QPushButton::clicked);

    w.Click(swatch);
    QVERIFY(w.form->ColorPicker->DropDownOpen());
    switch (cancel) {
    case Cancel::Esc:
        w.Key(Qt::Key_Escape);
        break;
    case Cancel::ClickOutside:
        // On a button: the closing click must not press it.
        QVERIFY(!w.DropDown()->geometry().contains(w.form->bt_PRESETS->mapToGlobal(QPoint(5, 5))));
        w.Click(w.form->bt_PRESETS);
        break;
    case Cancel::OtherApplication:
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        break;
    }

    QVERIFY(!w.form->ColorPicker->DropDownOpen());
    QVERIFY(!w.DropDown()->isVisible());
    QCOMPARE(swatch->Color(), expected);
    QCOMPARE(w.log, (QStringList{QStringLiteral("DropChanged open=1 swatch=123456"),
                                 QStringLiteral("DropChanged open=0 swatch=%1").arg(Hex(expected))}));
    others[panel - 1] = expected;
    QCOMPARE(w.Colours(), others);
    QCoreApplication::processEvents();
    QCOMPARE(presetsPressed.count(), 0);
    QCOMPARE(w.form->PresetIndex, 0);
    QCOMPARE(w.form->bt_TEST->text(), QString("T E S T"));
}

void TestLookHandlers::clickOnAnotherSwatchWhileOpen()
{
    Window w;
    QVERIFY(w.Show());
    w.Pick(1, WhiteCell);
    w.log.clear();

    w.Click(w.form->Panel2);
    QCOMPARE(w.form->ColorPicker->Tag(), w.form->Panel2);
    // The first click on Panel3 only closes the drop-down, as a closing without a pick:
    // both swatches keep their colours.
    w.Click(w.form->Panel3);
    QCoreApplication::processEvents();
    QVERIFY(!w.form->ColorPicker->DropDownOpen());
    QCOMPARE(w.form->ColorPicker->Tag(), w.form->Panel2);
    QCOMPARE(w.form->Panel2->Color(), 0x00000080u);
    QCOMPARE(w.form->Panel3->Color(), 0x00000000u);
    QCOMPARE(w.log, (QStringList{QStringLiteral("DropChanged open=1 swatch=000080"),
                                 QStringLiteral("DropChanged open=0 swatch=000080")}));

    // The second opens it for Panel3.
    w.Click(w.form->Panel3);
    QVERIFY(w.form->ColorPicker->DropDownOpen());
    QCOMPARE(w.form->ColorPicker->Tag(), w.form->Panel3);
    QCOMPARE(w.DropDown()->pos(), w.form->Panel3->mapToGlobal(QPoint(0, w.form->Panel3->height())));
    w.ClickCell(LightGreyCell);
    QCOMPARE(w.form->Panel3->Color(), 0x00C9C9C9u);
    QCOMPARE(w.form->Panel2->Color(), 0x00000080u);
}

void TestLookHandlers::pickerTakesTheSwatchsPlace_data()
{
    QTest::addColumn<int>("panel");
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("Panel%d", n) << n;
}

void TestLookHandlers::pickerTakesTheSwatchsPlace()
{
    QFETCH(int, panel);
    Window w;
    QVERIFY(w.Show());
    ColorPanel *swatch = w.Panel(panel);
    ColorPicker *picker = w.form->ColorPicker;
    QCOMPARE(picker->parentWidget(), swatch->parentWidget());
    const int widthBefore = picker->width();
    const QPoint below = swatch->mapToGlobal(QPoint(0, swatch->height()));
    QVERIFY2(below.y() + w.DropDown()->height() <= w.form->screen()->geometry().bottom() + 1,
             "the window must leave room for the drop-down below the swatch");

    w.Click(swatch);
    QCOMPARE(picker->Tag(), swatch);
    QCOMPARE(picker->geometry(), QRect(swatch->pos(), QSize(widthBefore, swatch->height())));
    QVERIFY(!picker->isVisible());
    QVERIFY(w.DropDown()->isVisible());
    QCOMPARE(w.DropDown()->pos(), below);
    w.Key(Qt::Key_Escape);
}

void TestLookHandlers::dropDownMarksTheColourPickedLast_data()
{
    QTest::addColumn<int>("pickedBefore"); // a fixed cell picked first for Panel6, or -1
    QTest::addColumn<int>("panel");
    QTest::addColumn<quint32>("marked");

    // Panel1 is white and Panel2 maroon, both colours of the drop-down.
    QTest::newRow("right after start, Panel1") << -1 << 1 << 0x00000000u;
    QTest::newRow("after light grey, Panel2") << LightGreyCell << 2 << 0x00C9C9C9u;
    QTest::newRow("after white, Panel2") << WhiteCell << 2 << 0x00FFFFFFu;
}

void TestLookHandlers::dropDownMarksTheColourPickedLast()
{
    QFETCH(int, pickedBefore);
    QFETCH(int, panel);
    QFETCH(quint32, marked);

    Window w;
    QVERIFY(w.Show());
    if (pickedBefore >= 0)
        w.Pick(6, pickedBefore);
    w.Click(w.Panel(panel));
    QVERIFY(w.form->ColorPicker->DropDownOpen());
    QVERIFY(w.DropDown()->MarkedCell());
    QCOMPARE(w.DropDown()->MarkedCell()->Value(), marked);
    QVERIFY(w.Panel(panel)->Color() != marked);
    w.Key(Qt::Key_Escape);
}

void TestLookHandlers::hintsOnScreenKeepTheirLook()
{
    Window w;
    QVERIFY(w.Show());
    w.form->bt_TEST->click();
    QVERIFY(w.form->Hint_En->IsOpen());
    QVERIFY(w.form->Hint_Ru->IsOpen());
    const QColor fill = w.form->Hint_En->Color();
    const QColor text = w.form->Hint_Ru->FontColor();

    w.Pick(2, LightGreyCell);
    QCOMPARE(w.form->Panel2->Color(), 0x00C9C9C9u);
    w.PressPresets(2);
    w.form->bt_DEFAULT->click();

    QVERIFY(w.form->Hint_En->IsOpen());
    QVERIFY(w.form->Hint_Ru->IsOpen());
    QCOMPARE(w.form->Hint_En->Color(), fill);
    QCOMPARE(w.form->Hint_Ru->FontColor(), text);
    Balloon::CloseAll();
}

QTEST_MAIN(TestLookHandlers)
#include "test_look_handlers.moc"
