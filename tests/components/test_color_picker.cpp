// SPDX-License-Identifier: GPL-3.0-or-later
// The colour drop-down: its colours, its events in order, its keys, the finer chooser and its place.
#include "components/color_picker.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// The fixed colours as the window's table lists them, row by row.
const char *const ColourTable = R"(
| 1 | 0x00000000 | 0x00003399 | 0x00003333 | 0x00003300 | 0x00663300 | 0x00800000 | 0x00993333 | 0x00333333 |
| 2 | 0x00000080 | 0x000066FF | 0x00008080 | 0x00008000 | 0x00808000 | 0x00FF0000 | 0x00996666 | 0x00808080 |
| 3 | 0x000000FF | 0x000099FF | 0x0000CC99 | 0x00669933 | 0x00CCCC33 | 0x00FF6633 | 0x00800080 | 0x00969696 |
| 4 | 0x00FF00FF | 0x0000CCFF | 0x0000FFFF | 0x0000FF00 | 0x00FFFF00 | 0x00FFCC00 | 0x00663399 | 0x00C0C0C0 |
| 5 | 0x00CC99FF | 0x0099CCFF | 0x0099FFFF | 0x00CCFFCC | 0x00FFFFCC | 0x00FFCC99 | 0x00FF99CC | 0x00FFFFFF |
| 6 | 0x002222B2 | 0x0060A4F4 | 0x00ADDEFF | 0x00E0FFFF | 0x00F9F1E8 | 0x00E0D7B6 | 0x00C6B582 | 0x00A3763F |
| 7 | 0x00FFFFFF | 0x00F1F1F1 | 0x00E4E4E4 | 0x00D6D6D6 | 0x00C9C9C9 | 0x00BBBBBB | 0x00ADADAD | 0x00A0A0A0 |
| 8 | 0x00333333 | 0x00414141 | 0x004E4E4E | 0x005C5C5C | 0x00696969 | 0x00777777 | 0x00858585 | 0x00929292 |
)";

QList<quint32> TypedColours()
{
    QList<quint32> colours;
    const QStringList lines = QString::fromUtf8(ColourTable).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList cells = line.split(u'|', Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < cells.size(); ++i) {
            const QString cell = cells[i].trimmed();
            if (!cell.isEmpty())
                colours << cell.toUInt(nullptr, 16);
        }
    }
    return colours;
}

} // namespace

// A window with a swatch, another control and the hidden picker, opened the way a click on
// the swatch opens it: the picker takes the swatch's left, top and height.
class Bench {
public:
    Bench()
    {
        window.resize(300, 300);
        swatch = new QFrame(&window);
        swatch->setGeometry(20, 20, 29, 29);
        other = new QPushButton(QStringLiteral("other"), &window);
        other->setGeometry(220, 20, 70, 30);
        picker = new ColorPicker(&window);
        QObject::connect(picker, &ColorPicker::Change, [this] { Record(QStringLiteral("Change")); });
        QObject::connect(picker, &ColorPicker::DropChanged, [this] { Record(QStringLiteral("DropChanged")); });
    }

    bool Show()
    {
        window.move(40, 40);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    void Open()
    {
        picker->SetTag(swatch);
        picker->setGeometry(swatch->x(), swatch->y(), picker->width(), swatch->height());
        picker->SetDropDownOpen(true);
    }

    ColorDropDown *DropDown() const { return picker->DropDown(); }
    ColorCell *Cell(int index) const { return DropDown()->Cells().at(index); }

    // A click through the window system, so that the popup's own routing takes part.
    void ClickCell(ColorCell *cell, QPoint at = QPoint(-1, -1)) const
    {
        if (at == QPoint(-1, -1))
            at = cell->rect().center();
        QTest::mouseClick(DropDown()->windowHandle(), Qt::LeftButton, {}, cell->mapTo(DropDown(), at));
    }

    void Key(Qt::Key key) const { QTest::keyClick(DropDown()->windowHandle(), key); }

    static QString Hex(quint32 value) { return QStringLiteral("%1").arg(value, 6, 16, QChar(u'0')).toUpper(); }

    QWidget window;
    QFrame *swatch;
    QPushButton *other;
    ColorPicker *picker;
    QStringList log;

private:
    void Record(const QString &event)
    {
        QString entry = QStringLiteral("%1 open=%2 sel=%3")
                            .arg(event)
                            .arg(int(picker->DropDownOpen()))
                            .arg(Hex(picker->SelectionColor()));
        if (event == QLatin1String("DropChanged") && !picker->DropDownOpen())
            entry += picker->ClosedWithPick() ? QStringLiteral(" picked") : QStringLiteral(" cancelled");
        log << entry;
    }
};

enum class Action { ClickNewColour, ClickHeldColour, EnterOnNext, SpaceOnNext, Esc, ClickOutside, CloseFromCode, OtherApplication };

class TestColorPicker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The offscreen platform says it cannot raise a popup or grab the keyboard for it;
        // any other warning fails the test.
        QTest::failOnWarning(QRegularExpression(
            QStringLiteral("^(?!This plugin does not support (raise\\(\\)|grabbing the keyboard)$).*")));
    }

    void fixedColoursInTheirOrder();
    void eventsInOrder_data();
    void eventsInOrder();
    void closingClickReachesNothingElse();
    void marksTheColourPickedLast_data();
    void marksTheColourPickedLast();
    void keysMoveTheMark_data();
    void keysMoveTheMark();
    void finerChooserPicksWithAClick();
    void finerChooserHexagonsTakeTheirOwnClicks();
    void finerChooserBrightnessBar();
    void finerChooserByKeys();
    void finerChooserMarksAColourOfTheComb();
    void reopensOnTheFixedColours();
    void opensBelowTheSwatch();
    void opensAboveNearTheScreenBottom();
    void placement_data();
    void placement();
};

void TestColorPicker::fixedColoursInTheirOrder()
{
    const QList<quint32> typed = TypedColours();
    QCOMPARE(typed.size(), 64);
    const auto &colours = DropDownColors();
    QCOMPARE(QList<quint32>(colours.begin(), colours.end()), typed);

    Bench bench;
    QVERIFY(bench.Show());
    bench.Open();
    const QList<ColorCell *> cells = bench.DropDown()->Cells();
    QCOMPARE(cells.size(), 65);
    int rowPitch = 0;
    for (int i = 0; i < 64; ++i) {
        ColorCell *cell = cells[i];
        QCOMPARE(cell->CellKind(), ColorCell::Kind::Colour);
        QCOMPARE(cell->Value(), typed[i]);
        QCOMPARE(cell->accessibleName(), QStringLiteral("#") + QColor(int(typed[i] & 0xFF), int((typed[i] >> 8) & 0xFF),
                                                                      int(typed[i] >> 16))
                                                              .name()
                                                              .mid(1)
                                                              .toUpper());
        // Eight to a row, read left to right and top to bottom.
        const QRect box = cell->geometry();
        if (i % 8) {
            QCOMPARE(box.top(), cells[i - 1]->geometry().top());
            QVERIFY(box.left() > cells[i - 1]->geometry().right());
        } else if (i) {
            QCOMPARE(box.left(), cells[i - 8]->geometry().left());
            const int pitch = box.top() - cells[i - 8]->geometry().top();
            if (i == 8)
                rowPitch = pitch;
            if (i == 40) // the further colours stand apart
                QVERIFY2(pitch > rowPitch, qPrintable(QString::number(pitch)));
            else
                QCOMPARE(pitch, rowPitch);
        }
    }
    ColorCell *more = cells[64];
    QCOMPARE(more->CellKind(), ColorCell::Kind::MoreColours);
    QCOMPARE(more->text(), QStringLiteral("больше цветов..."));
    QCOMPARE(more->accessibleName(), QStringLiteral("больше цветов..."));
    QVERIFY(more->geometry().top() > cells[63]->geometry().bottom());
    QCOMPARE(more->geometry().left(), cells[56]->geometry().left());
    QCOMPARE(more->geometry().right(), cells[63]->geometry().right());
}

void TestColorPicker::eventsInOrder_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<quint32>("before");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<quint32>("after");

    const QString opened = QStringLiteral("DropChanged open=1 sel=%1");
    const QString change = QStringLiteral("Change open=1 sel=%1");
    const QString closed = QStringLiteral("DropChanged open=0 sel=%1 picked");
    const QString cancelled = QStringLiteral("DropChanged open=0 sel=%1 cancelled");
    // Row 7, column 5 of the colours.
    QTest::newRow("click on a new colour")
        << Action::ClickNewColour << 0u
        << QStringList{opened.arg("000000"), change.arg("C9C9C9"), closed.arg("C9C9C9")} << 0x00C9C9C9u;
    QTest::newRow("click on the colour held: no change")
        << Action::ClickHeldColour << 0x00C9C9C9u << QStringList{opened.arg("C9C9C9"), closed.arg("C9C9C9")}
        << 0x00C9C9C9u;
    QTest::newRow("Enter on the next colour")
        << Action::EnterOnNext << 0u << QStringList{opened.arg("000000"), change.arg("003399"), closed.arg("003399")}
        << 0x00003399u;
    QTest::newRow("Space on the next colour")
        << Action::SpaceOnNext << 0x00FFFFFFu
        << QStringList{opened.arg("FFFFFF"), change.arg("A3763F"), closed.arg("A3763F")} << 0x00A3763Fu;
    QTest::newRow("Esc keeps the colour picked last")
        << Action::Esc << 0x00FFFFFFu << QStringList{opened.arg("FFFFFF"), cancelled.arg("FFFFFF")} << 0x00FFFFFFu;
    QTest::newRow("Esc right after start: black")
        << Action::Esc << 0u << QStringList{opened.arg("000000"), cancelled.arg("000000")} << 0u;
    QTest::newRow("click outside")
        << Action::ClickOutside << 0x00FFFFFFu << QStringList{opened.arg("FFFFFF"), cancelled.arg("FFFFFF")}
        << 0x00FFFFFFu;
    QTest::newRow("closed from code")
        << Action::CloseFromCode << 0x00808000u << QStringList{opened.arg("808000"), cancelled.arg("808000")}
        << 0x00808000u;
    QTest::newRow("another application activated")
        << Action::OtherApplication << 0x00808000u << QStringList{opened.arg("808000"), cancelled.arg("808000")}
        << 0x00808000u;
}

void TestColorPicker::eventsInOrder()
{
    QFETCH(Action, action);
    QFETCH(quint32, before);
    QFETCH(QStringList, expected);
    QFETCH(quint32, after);

    Bench bench;
    QVERIFY(bench.Show());
    bench.picker->SetSelectionColor(before);
    bench.Open();
    QVERIFY(bench.DropDown()->isVisible());
    QCOMPARE(bench.picker->Tag(), bench.swatch);
    switch (action) {
    case Action::ClickNewColour:
    case Action::ClickHeldColour:
        bench.ClickCell(bench.Cell(52));
        break;
    case Action::EnterOnNext:
        bench.Key(Qt::Key_Right);
        bench.Key(Qt::Key_Enter);
        break;
    case Action::SpaceOnNext:
        bench.Key(Qt::Key_Down); // from the white that ends row 5 to the end of row 6
        bench.Key(Qt::Key_Space);
        break;
    case Action::Esc:
        bench.Key(Qt::Key_Escape);
        break;
    case Action::ClickOutside:
        QTest::mouseClick(bench.window.windowHandle(), Qt::LeftButton, {}, QPoint(250, 280));
        break;
    case Action::CloseFromCode:
        bench.picker->SetDropDownOpen(false);
        break;
    case Action::OtherApplication:
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        break;
    }
    QCOMPARE(bench.log, expected);
    QVERIFY(!bench.picker->DropDownOpen());
    QVERIFY(!bench.DropDown()->isVisible());
    QCOMPARE(bench.picker->SelectionColor(), after);
    QCOMPARE(bench.picker->Tag(), bench.swatch);
}

void TestColorPicker::closingClickReachesNothingElse()
{
    Bench bench;
    QVERIFY(bench.Show());
    QSignalSpy clicks(bench.other, &QPushButton::clicked);
    bench.Open();
    const QPoint onOther = bench.other->geometry().center();
    QVERIFY(!bench.DropDown()->geometry().contains(bench.window.mapToGlobal(onOther)));

    QTest::mouseClick(bench.window.windowHandle(), Qt::LeftButton, {}, onOther);
    QVERIFY(!bench.picker->DropDownOpen());
    QCOMPARE(bench.log.size(), 2);
    // A replayed press would be posted: let it arrive before looking at the button.
    QCoreApplication::processEvents();
    QVERIFY(!bench.other->isDown());
    QCOMPARE(clicks.count(), 0);

    // With the drop-down closed the same click does reach the button.
    QTest::mouseClick(bench.window.windowHandle(), Qt::LeftButton, {}, onOther);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(bench.log.size(), 2);
}

void TestColorPicker::marksTheColourPickedLast_data()
{
    QTest::addColumn<quint32>("selection");
    QTest::addColumn<int>("marked");
    QTest::newRow("black at start") << 0u << 0;
    QTest::newRow("white: its first place") << 0x00FFFFFFu << 39;
    QTest::newRow("a further colour") << 0x00C9C9C9u << 52;
    QTest::newRow("a grey listed twice: its first place") << 0x00333333u << 7;
    QTest::newRow("not offered: nothing marked") << 0x00123456u << -1;
}

void TestColorPicker::marksTheColourPickedLast()
{
    QFETCH(quint32, selection);
    QFETCH(int, marked);
    Bench bench;
    QVERIFY(bench.Show());
    bench.picker->SetSelectionColor(selection);
    bench.Open();
    ColorDropDown *dropDown = bench.DropDown();
    ColorCell *expected = marked < 0 ? nullptr : bench.Cell(marked);
    QCOMPARE(dropDown->MarkedCell(), expected);
    int markedCount = 0;
    for (ColorCell *cell : dropDown->Cells())
        markedCount += cell->Marked();
    QCOMPARE(markedCount, marked < 0 ? 0 : 1);
    // The keyboard focus sits on the mark, so that assistive tools announce it.
    QCOMPARE(dropDown->focusWidget(), expected ? static_cast<QWidget *>(expected) : dropDown);
}

void TestColorPicker::keysMoveTheMark_data()
{
    QTest::addColumn<quint32>("selection");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("marked");
    const int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down;
    QTest::newRow("right, right, down") << 0u << QList<int>{R, R, D} << 10;
    QTest::newRow("left at the first column stays") << 0u << QList<int>{L} << 0;
    QTest::newRow("up at the first row stays") << 0u << QList<int>{U} << 0;
    QTest::newRow("right at the last column stays") << 0x00333333u << QList<int>{R} << 7;
    QTest::newRow("down across the gap") << 0x00CC99FFu << QList<int>{D} << 40;
    QTest::newRow("up across the gap") << 0x002222B2u << QList<int>{U} << 32;
    QTest::newRow("down from the last row to the entry") << 0x00929292u << QList<int>{D} << 64;
    QTest::newRow("down from the entry stays") << 0x00929292u << QList<int>{D, D} << 64;
    QTest::newRow("right on the entry stays") << 0x00929292u << QList<int>{D, R} << 64;
    QTest::newRow("up from the entry to the last row") << 0x00929292u << QList<int>{D, U} << 59;
    QTest::newRow("no mark: the first press marks the first colour") << 0x00123456u << QList<int>{D} << 0;
}

void TestColorPicker::keysMoveTheMark()
{
    QFETCH(quint32, selection);
    QFETCH(QList<int>, keys);
    QFETCH(int, marked);
    Bench bench;
    QVERIFY(bench.Show());
    bench.picker->SetSelectionColor(selection);
    bench.Open();
    for (int key : keys)
        bench.Key(Qt::Key(key));
    QCOMPARE(bench.DropDown()->MarkedCell(), bench.Cell(marked));
    QCOMPARE(bench.DropDown()->focusWidget(), bench.Cell(marked));
    QVERIFY(bench.picker->DropDownOpen());
    QCOMPARE(bench.log.size(), 1);
}

// The comb cell of the given row (-rings..rings) and place in the row.
static ColorCell *CombCell(ColorDropDown *dropDown, int row, int place)
{
    int index = 0;
    for (int r = -ColorDropDown::CombRings; r < row; ++r)
        index += 2 * ColorDropDown::CombRings + 1 - std::abs(r);
    return dropDown->Cells().at(index + place);
}

static int CombSize()
{
    const int rings = ColorDropDown::CombRings;
    return 3 * rings * (rings + 1) + 1;
}

void TestColorPicker::finerChooserPicksWithAClick()
{
    Bench bench;
    QVERIFY(bench.Show());
    bench.Open();
    ColorDropDown *dropDown = bench.DropDown();
    const QSize fixedSize = dropDown->size();
    bench.ClickCell(bench.Cell(64));
    QCOMPARE(dropDown->CurrentPage(), ColorDropDown::Page::Finer);
    QVERIFY(dropDown->isVisible());
    QVERIFY(bench.picker->DropDownOpen());
    QCOMPARE(bench.log, QStringList{QStringLiteral("DropChanged open=1 sel=000000")});
    QVERIFY(dropDown->size() != fixedSize);
    // Placed again for its new size.
    const QRect picker(bench.picker->mapToGlobal(QPoint(0, 0)), bench.picker->size());
    QCOMPARE(dropDown->pos(), DropDownPosition(picker, dropDown->size(), bench.window.screen()->geometry()));

    const QList<ColorCell *> cells = dropDown->Cells();
    QCOMPARE(cells.size(), CombSize() + ColorDropDown::GreySteps + ColorDropDown::BrightnessSteps);
    int colours = 0, steps = 0;
    for (ColorCell *cell : cells) {
        colours += cell->CellKind() == ColorCell::Kind::Colour;
        steps += cell->CellKind() == ColorCell::Kind::Brightness;
    }
    QCOMPARE(colours, CombSize() + ColorDropDown::GreySteps);
    QCOMPARE(steps, ColorDropDown::BrightnessSteps);
    // White in the middle of the comb, full colours round its edge, black ends the greys.
    QCOMPARE(CombCell(dropDown, 0, ColorDropDown::CombRings)->Value(), 0x00FFFFFFu);
    ColorCell *red = CombCell(dropDown, 0, 2 * ColorDropDown::CombRings);
    QCOMPARE(red->Value(), 0x000000FFu);
    QCOMPARE(red->accessibleName(), QStringLiteral("#FF0000"));
    QCOMPARE(cells[CombSize() + ColorDropDown::GreySteps - 1]->Value(), 0u);
    QCOMPARE(cells[CombSize()]->Value(), 0x00FFFFFFu);

    bench.ClickCell(red);
    QCOMPARE(bench.log, (QStringList{QStringLiteral("DropChanged open=1 sel=000000"),
                                     QStringLiteral("Change open=1 sel=0000FF"),
                                     QStringLiteral("DropChanged open=0 sel=0000FF picked")}));
    QVERIFY(!dropDown->isVisible());
}

void TestColorPicker::finerChooserHexagonsTakeTheirOwnClicks()
{
    // The top-left corner of a hexagon's box belongs to the hexagon above it on the left.
    Bench bench;
    QVERIFY(bench.Show());
    bench.Open();
    bench.ClickCell(bench.Cell(64));
    ColorDropDown *dropDown = bench.DropDown();
    ColorCell *red = CombCell(dropDown, 0, 2 * ColorDropDown::CombRings);
    ColorCell *above = CombCell(dropDown, -1, 2 * ColorDropDown::CombRings - 1);
    QVERIFY(above->Value() != red->Value());
    bench.ClickCell(red, QPoint(1, 1));
    QCOMPARE(bench.picker->SelectionColor(), above->Value());
}

void TestColorPicker::finerChooserBrightnessBar()
{
    Bench bench;
    QVERIFY(bench.Show());
    bench.Open();
    bench.ClickCell(bench.Cell(64));
    ColorDropDown *dropDown = bench.DropDown();
    const QList<ColorCell *> cells = dropDown->Cells();
    ColorCell *step5 = cells[CombSize() + ColorDropDown::GreySteps + 5];
    QCOMPARE(step5->CellKind(), ColorCell::Kind::Brightness);
    QCOMPARE(dropDown->BrightnessStep(), 0);

    bench.ClickCell(step5);
    QCOMPARE(dropDown->BrightnessStep(), 5);
    QVERIFY(bench.picker->DropDownOpen());
    QCOMPARE(bench.log.size(), 1);
    // The comb darkens; the greys stay.
    ColorCell *red = CombCell(dropDown, 0, 2 * ColorDropDown::CombRings);
    const quint32 darkRed = red->Value();
    QVERIFY2((darkRed & 0xFF) > 0x60 && (darkRed & 0xFF) < 0xA0 && (darkRed & 0xFFFF00) == 0,
             qPrintable(Bench::Hex(darkRed)));
    const quint32 middle = CombCell(dropDown, 0, ColorDropDown::CombRings)->Value();
    QCOMPARE(middle, (middle & 0xFF) * 0x010101u);
    QCOMPARE(cells[CombSize()]->Value(), 0x00FFFFFFu);

    bench.ClickCell(red);
    QCOMPARE(bench.picker->SelectionColor(), darkRed);
    QVERIFY(!bench.picker->DropDownOpen());
}

void TestColorPicker::finerChooserByKeys()
{
    Bench bench;
    QVERIFY(bench.Show());
    bench.picker->SetSelectionColor(0x00123456);
    bench.Open();
    ColorDropDown *dropDown = bench.DropDown();
    for (int i = 0; i < 9; ++i) // marks the first colour, then down eight rows to the entry
        bench.Key(Qt::Key_Down);
    QCOMPARE(dropDown->MarkedCell(), bench.Cell(64));
    bench.Key(Qt::Key_Return);
    QCOMPARE(dropDown->CurrentPage(), ColorDropDown::Page::Finer);
    QCOMPARE(dropDown->MarkedCell(), nullptr);

    bench.Key(Qt::Key_Right); // marks the middle of the comb
    QCOMPARE(dropDown->MarkedCell(), CombCell(dropDown, 0, ColorDropDown::CombRings));
    for (int i = 0; i < ColorDropDown::CombRings; ++i)
        bench.Key(Qt::Key_Right);
    ColorCell *red = CombCell(dropDown, 0, 2 * ColorDropDown::CombRings);
    QCOMPARE(dropDown->MarkedCell(), red);
    // On to the brightness bar beside the comb, two steps darker, and back.
    bench.Key(Qt::Key_Right);
    QCOMPARE(dropDown->MarkedCell()->CellKind(), ColorCell::Kind::Brightness);
    bench.Key(Qt::Key_Down);
    bench.Key(Qt::Key_Down);
    bench.Key(Qt::Key_Space);
    const int step = dropDown->BrightnessStep();
    QVERIFY(step > 0);
    QVERIFY(bench.picker->DropDownOpen());
    bench.Key(Qt::Key_Left);
    QCOMPARE(dropDown->MarkedCell()->CellKind(), ColorCell::Kind::Colour);
    // Down from the bottom of the comb reaches the greys.
    ColorCell *bottom = CombCell(dropDown, ColorDropDown::CombRings, 0);
    for (int i = 0; i < 2 * ColorDropDown::CombRings && dropDown->MarkedCell()->geometry().top() < bottom->geometry().top(); ++i)
        bench.Key(Qt::Key_Down);
    QCOMPARE(dropDown->MarkedCell()->geometry().top(), bottom->geometry().top());
    bench.Key(Qt::Key_Down);
    ColorCell *grey = dropDown->MarkedCell();
    QVERIFY(grey->geometry().top() > bottom->geometry().bottom());
    const quint32 greyValue = grey->Value();
    QCOMPARE(greyValue, (greyValue & 0xFF) * 0x010101u);
    bench.Key(Qt::Key_Enter);
    QCOMPARE(bench.picker->SelectionColor(), greyValue);
    QVERIFY(!bench.picker->DropDownOpen());
}

void TestColorPicker::finerChooserMarksAColourOfTheComb()
{
    Bench bench;
    QVERIFY(bench.Show());
    // Pick a darker red first, then come back: the bar shows that brightness again.
    bench.Open();
    bench.ClickCell(bench.Cell(64));
    ColorDropDown *dropDown = bench.DropDown();
    bench.ClickCell(dropDown->Cells()[CombSize() + ColorDropDown::GreySteps + 3]);
    bench.ClickCell(CombCell(dropDown, 0, 2 * ColorDropDown::CombRings));
    const quint32 picked = bench.picker->SelectionColor();

    bench.Open();
    QCOMPARE(dropDown->CurrentPage(), ColorDropDown::Page::Fixed);
    QCOMPARE(dropDown->MarkedCell(), nullptr);
    bench.ClickCell(bench.Cell(64));
    QCOMPARE(dropDown->BrightnessStep(), 3);
    QCOMPARE(dropDown->MarkedCell(), CombCell(dropDown, 0, 2 * ColorDropDown::CombRings));
    QCOMPARE(dropDown->MarkedCell()->Value(), picked);
}

void TestColorPicker::reopensOnTheFixedColours()
{
    Bench bench;
    QVERIFY(bench.Show());
    bench.Open();
    const QSize fixedSize = bench.DropDown()->size();
    bench.ClickCell(bench.Cell(64));
    bench.Key(Qt::Key_Escape);
    QVERIFY(!bench.picker->DropDownOpen());
    bench.Open();
    QCOMPARE(bench.DropDown()->CurrentPage(), ColorDropDown::Page::Fixed);
    QCOMPARE(bench.DropDown()->size(), fixedSize);
    QCOMPARE(bench.DropDown()->Cells().size(), 65);
    QCOMPARE(bench.DropDown()->MarkedCell(), bench.Cell(0));
}

void TestColorPicker::opensBelowTheSwatch()
{
    Bench bench;
    QVERIFY(bench.Show());
    bench.Open();
    QCOMPARE(bench.DropDown()->pos(), bench.swatch->mapToGlobal(QPoint(0, bench.swatch->height())));
}

void TestColorPicker::opensAboveNearTheScreenBottom()
{
    Bench bench;
    QVERIFY(bench.Show());
    const QRect screen = bench.window.screen()->geometry();
    const int height = bench.DropDown()->height();
    bench.window.move(screen.left() + 40, screen.bottom() - height);
    // Wherever the window system puts the frame, the swatch ends too low for the drop-down.
    QTRY_VERIFY(bench.swatch->mapToGlobal(QPoint(0, bench.swatch->height())).y() + height > screen.bottom() + 1);
    bench.Open();
    const QPoint swatchTop = bench.swatch->mapToGlobal(QPoint(0, 0));
    QCOMPARE(bench.DropDown()->pos(), QPoint(swatchTop.x(), swatchTop.y() - bench.DropDown()->height()));
}

void TestColorPicker::placement_data()
{
    QTest::addColumn<QRect>("picker");
    QTest::addColumn<QSize>("dropDown");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    const QRect full(0, 0, 1920, 1080);
    const QSize size(175, 150);
    QTest::newRow("below, left edges aligned") << QRect(100, 100, 23, 29) << size << full << QPoint(100, 129);
    QTest::newRow("the picker's width plays no part") << QRect(100, 100, 500, 29) << size << full << QPoint(100, 129);
    QTest::newRow("fits exactly above the bottom") << QRect(100, 901, 23, 29) << size << full << QPoint(100, 930);
    QTest::newRow("one pixel over the bottom: above") << QRect(100, 902, 23, 29) << size << full << QPoint(100, 752);
    QTest::newRow("fits exactly at the right edge") << QRect(1745, 100, 23, 29) << size << full << QPoint(1745, 129);
    QTest::newRow("over the right edge: moved left") << QRect(1800, 100, 23, 29) << size << full << QPoint(1745, 129);
    QTest::newRow("bottom right corner") << QRect(1900, 1060, 20, 20) << size << full << QPoint(1745, 910);
    QTest::newRow("left of the screen: at its edge") << QRect(-40, 100, 23, 29) << size << full << QPoint(0, 129);
    QTest::newRow("wider than the screen: at its left edge")
        << QRect(50, 100, 23, 29) << size << QRect(0, 0, 150, 1080) << QPoint(0, 129);
    QTest::newRow("second screen to the right")
        << QRect(3800, 1000, 23, 29) << size << QRect(1920, 0, 1920, 1080) << QPoint(3665, 850);
    QTest::newRow("second screen, left of it") << QRect(1900, 100, 23, 29) << size << QRect(1920, 0, 1920, 1080)
                                               << QPoint(1920, 129);
}

void TestColorPicker::placement()
{
    QFETCH(QRect, picker);
    QFETCH(QSize, dropDown);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(DropDownPosition(picker, dropDown, screen), expected);
}

QTEST_MAIN(TestColorPicker)
#include "test_color_picker.moc"
