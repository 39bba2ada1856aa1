// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden drop-down colour chooser of the swatches and its popup of colour cells.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <array>

class ColorDropDown;

// The sixty-four fixed colours of the drop-down, row by row, eight to a row: forty colours,
// then twenty-four further ones shown after a small gap. Windows colour values, 0x00BBGGRR.
const std::array<quint32, 64> &DropDownColors();

// Where the drop-down's top-left corner goes, in screen coordinates: just below the
// picker and aligned with its left edge; above the picker when it would run off the
// bottom of the screen; moved left when it would run off the right edge; never left of
// the screen's left edge. The picker's width plays no part.
QPoint DropDownPosition(const QRect &picker, const QSize &dropDown, const QRect &screen);

// The colour chooser the swatches share. It is never visible itself: the window moves it
// over the swatch that was clicked, keeps that swatch in Tag and opens the drop-down,
// which appears just below it.
//
// Events, in the order the window relies on:
// - opening: DropDownOpen becomes true, then DropChanged();
// - a pick: SelectionColor is set; Change() if it differs from the colour held before;
//   then the drop-down closes, DropDownOpen becomes false, then DropChanged();
// - a cancel (Esc, a click outside, another application activated, SetDropDownOpen(false)):
//   the drop-down closes, DropDownOpen becomes false, then DropChanged(); SelectionColor
//   keeps the colour picked last.
// ClosedWithPick() tells the two closings apart inside DropChanged().
class ColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit ColorPicker(QWidget *parent = nullptr);
    ~ColorPicker() override;

    // The swatch being edited.
    QWidget *Tag() const { return m_tag; }
    void SetTag(QWidget *swatch) { m_tag = swatch; }

    // The colour picked last, 0x00BBGGRR; black until the first pick. Setting it from code
    // fires nothing; the program itself only reads it.
    quint32 SelectionColor() const { return m_selectionColor; }
    void SetSelectionColor(quint32 value) { m_selectionColor = value & 0x00FFFFFF; }

    // True while the drop-down is open. Setting it true opens the drop-down below this
    // widget's place on the screen; setting it false closes it without a pick.
    bool DropDownOpen() const { return m_open; }
    void SetDropDownOpen(bool open);

    // True when the drop-down's last closing came from a pick (of any colour, the one
    // held before included); false after a cancel and while it is open.
    bool ClosedWithPick() const { return m_closedWithPick; }

    // The popup, for the window's tests.
    ColorDropDown *DropDown() const { return m_dropDown; }

Q_SIGNALS:
    void Change();
    void DropChanged();

private:
    void Picked(quint32 value);
    void DropDownHidden();
    void PlaceDropDown();

    QPointer<QWidget> m_tag;
    quint32 m_selectionColor = 0;
    bool m_open = false;
    bool m_closedWithPick = false;
    ColorDropDown *m_dropDown = nullptr;
};

// One entry of the drop-down: a colour cell, the "больше цветов..." entry or a step of the
// brightness bar. It picks with the mouse only; the keys are the drop-down's business.
class ColorCell : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { Colour, MoreColours, Brightness };
    enum class Shape { Square, Hexagon, Wide };

    ColorCell(Kind kind, Shape shape, quint32 value, QWidget *parent);

    Kind CellKind() const { return m_kind; }
    quint32 Value() const { return m_value; }
    void SetValue(quint32 value);

    // The keyboard mark; it starts on the colour held by the picker.
    bool Marked() const { return m_marked; }
    void SetMarked(bool marked);
    // A brightness step shows whether it is the one the comb uses.
    void SetCurrentStep(bool current);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QPolygon HexagonOutline() const;
    void UpdateAccessibleName();

    Kind m_kind;
    Shape m_shape;
    quint32 m_value;
    bool m_marked = false;
    bool m_currentStep = false;
    bool m_hovered = false;
};

// The popup window of the picker. It first shows the sixty-four fixed colours and the
// "больше цветов..." entry; the entry turns it into the finer chooser: a hexagonal comb
// of colours, a strip of greys below it and a brightness bar beside it.
class ColorDropDown : public QWidget {
    Q_OBJECT
public:
    explicit ColorDropDown(QWidget *parent);

    enum class Page { Fixed, Finer };
    Page CurrentPage() const { return m_page; }

    // Back to the fixed colours, with `selection` marked when it is one of them.
    void Reset(quint32 selection);
    void ShowFinerChooser();

    // The entries of the page on show, in reading order; on the fixed page the 64 colours
    // and then the "больше цветов..." entry; on the finer page the comb, the greys, then
    // the brightness steps from light to dark.
    const QList<ColorCell *> &Cells() const;
    ColorCell *MarkedCell() const;
    int BrightnessStep() const { return m_brightnessStep; }
    void SetBrightnessStep(int step);

    // Comb size: rings around the centre cell, and the number of brightness steps.
    static constexpr int CombRings = 6;
    static constexpr int BrightnessSteps = 10;
    static constexpr int GreySteps = 13;

Q_SIGNALS:
    void Picked(quint32 value);
    void Hidden();
    // The page changed and with it the size: the picker places the popup again.
    void Resized();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void BuildFixedPage();
    void BuildFinerPage();
    void Activate(ColorCell *cell);
    void Mark(ColorCell *cell);
    void MoveMark(int key);
    void RecolourComb();
    void MarkValue(quint32 value);

    Page m_page = Page::Fixed;
    QWidget *m_fixedPage = nullptr;
    QWidget *m_finerPage = nullptr;
    QList<ColorCell *> m_fixedCells;
    QList<ColorCell *> m_finerCells;
    QList<ColorCell *> m_combCells;
    QList<QPointF> m_combPlaces; // hue angle (radians) and ring of each comb cell
    QList<ColorCell *> m_stepCells;
    ColorCell *m_marked = nullptr;
    quint32 m_selection = 0;
    int m_brightnessStep = 0;
    int m_separatorY = 0;
};
