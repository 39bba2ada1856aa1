// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden drop-down colour chooser of the swatches and its popup of colour cells.
#include "components/color_picker.h"

#include "settings/value_kinds.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::array<quint32, 64> FixedColours{
    0x00000000, 0x00003399, 0x00003333, 0x00003300, 0x00663300, 0x00800000, 0x00993333, 0x00333333,
    0x00000080, 0x000066FF, 0x00008080, 0x00008000, 0x00808000, 0x00FF0000, 0x00996666, 0x00808080,
    0x000000FF, 0x000099FF, 0x0000CC99, 0x00669933, 0x00CCCC33, 0x00FF6633, 0x00800080, 0x00969696,
    0x00FF00FF, 0x0000CCFF, 0x0000FFFF, 0x0000FF00, 0x00FFFF00, 0x00FFCC00, 0x00663399, 0x00C0C0C0,
    0x00CC99FF, 0x0099CCFF, 0x0099FFFF, 0x00CCFFCC, 0x00FFFFCC, 0x00FFCC99, 0x00FF99CC, 0x00FFFFFF,
    // The further colours, shown after the gap.
    0x002222B2, 0x0060A4F4, 0x00ADDEFF, 0x00E0FFFF, 0x00F9F1E8, 0x00E0D7B6, 0x00C6B582, 0x00A3763F,
    0x00FFFFFF, 0x00F1F1F1, 0x00E4E4E4, 0x00D6D6D6, 0x00C9C9C9, 0x00BBBBBB, 0x00ADADAD, 0x00A0A0A0,
    0x00333333, 0x00414141, 0x004E4E4E, 0x005C5C5C, 0x00696969, 0x00777777, 0x00858585, 0x00929292,
};

const QString MoreColoursText = QStringLiteral("больше цветов...");

// Fixed page: square cells eight to a row, the picker's spacing between them.
constexpr int Margin = 4;
constexpr int CellSize = 18;
constexpr int Spacing = 3;
constexpr int FixedGap = 8;
constexpr int EntryHeight = 22;
constexpr int FixedRowsBeforeGap = 5;

// Finer page: pointy-topped hexagons, rows overlapping by a quarter of their height.
constexpr int HexWidth = 14;
constexpr int HexHeight = 16;
constexpr int HexRowStep = 12;
constexpr int CombColumns = 2 * ColorDropDown::CombRings + 1;
constexpr int CombWidth = CombColumns * HexWidth;
constexpr int CombHeight = (CombColumns - 1) * HexRowStep + HexHeight;
constexpr int BarGap = 8;
constexpr int BarWidth = 16;
constexpr int GreyGap = 6;

QColor ToQColor(quint32 value)
{
    return QColorFromWinColor(value);
}

quint32 FromQColor(const QColor &colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

double StepBrightness(int step)
{
    return 1.0 - double(step) / ColorDropDown::BrightnessSteps;
}

} // namespace

const std::array<quint32, 64> &DropDownColors()
{
    return FixedColours;
}

QPoint DropDownPosition(const QRect &picker, const QSize &dropDown, const QRect &screen)
{
    int x = picker.left();
    int y = picker.top() + picker.height();
    if (y + dropDown.height() > screen.top() + screen.height())
        y = picker.top() - dropDown.height();
    if (x + dropDown.width() > screen.left() + screen.width())
        x = screen.left() + screen.width() - dropDown.width();
    if (x < screen.left())
        x = screen.left();
    return {x, y};
}

// ---------------------------------------------------------------------------------------
// ColorPicker

ColorPicker::ColorPicker(QWidget *parent)
    : QWidget(parent)
{
    hide();
    m_dropDown = new ColorDropDown(this);
    connect(m_dropDown, &ColorDropDown::Picked, this, &ColorPicker::Picked);
    connect(m_dropDown, &ColorDropDown::Hidden, this, &ColorPicker::DropDownHidden);
    connect(m_dropDown, &ColorDropDown::Resized, this, &ColorPicker::PlaceDropDown);
    // Switching to another application closes the drop-down without a pick.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            SetDropDownOpen(false);
    });
}

ColorPicker::~ColorPicker()
{
    // The popup must not report its own destruction as a closing.
    m_dropDown->disconnect(this);
    m_open = false;
}

void ColorPicker::SetDropDownOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    m_closedWithPick = false;
    if (open) {
        m_dropDown->Reset(m_selectionColor);
        PlaceDropDown();
        m_dropDown->show();
    } else {
        m_dropDown->hide();
    }
    Q_EMIT DropChanged();
}

void ColorPicker::Picked(quint32 value)
{
    const quint32 before = m_selectionColor;
    m_selectionColor = value;
    if (value != before)
        Q_EMIT Change();
    if (!m_open)
        return;
    m_open = false;
    m_closedWithPick = true;
    m_dropDown->hide();
    Q_EMIT DropChanged();
}

void ColorPicker::DropDownHidden()
{
    // Esc, a click outside or the window system closed it.
    if (!m_open)
        return;
    m_open = false;
    m_closedWithPick = false;
    Q_EMIT DropChanged();
}

void ColorPicker::PlaceDropDown()
{
    const QRect picker(mapToGlobal(QPoint(0, 0)), size());
    QScreen *screen = QGuiApplication::screenAt(picker.topLeft());
    if (!screen)
        screen = this->screen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 15, 1 << 15);
    m_dropDown->move(DropDownPosition(picker, m_dropDown->size(), area));
}

// ---------------------------------------------------------------------------------------
// ColorCell

ColorCell::ColorCell(Kind kind, Shape shape, quint32 value, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_shape(shape)
    , m_value(value)
{
    // The mark, not the focus frame, shows where the keys are; the drop-down moves it.
    setFocusPolicy(Qt::NoFocus);
    if (kind == Kind::MoreColours)
        setText(MoreColoursText);
    UpdateAccessibleName();
}

void ColorCell::SetValue(quint32 value)
{
    if (value == m_value)
        return;
    m_value = value;
    UpdateAccessibleName();
    update();
}

void ColorCell::SetMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    update();
}

void ColorCell::SetCurrentStep(bool current)
{
    if (current == m_currentStep)
        return;
    m_currentStep = current;
    setAccessibleDescription(current ? QStringLiteral("выбрана") : QString());
    update();
}

void ColorCell::UpdateAccessibleName()
{
    switch (m_kind) {
    case Kind::Colour:
        setAccessibleName(ToQColor(m_value).name(QColor::HexRgb).toUpper());
        break;
    case Kind::MoreColours:
        setAccessibleName(MoreColoursText);
        break;
    case Kind::Brightness:
        setAccessibleName(QStringLiteral("Яркость %1%").arg(qRound(100.0 * ((m_value & 0xFF) / 255.0))));
        break;
    }
}

QPolygon ColorCell::HexagonOutline() const
{
    const int w = width(), h = height();
    return QPolygon({QPoint(w / 2, 0), QPoint(w, h / 4), QPoint(w, h - h / 4), QPoint(w / 2, h),
                     QPoint(0, h - h / 4), QPoint(0, h / 4)});
}

void ColorCell::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // Neighbouring hexagons share their corners' boxes; the mask sends each click to the
    // hexagon under it.
    if (m_shape == Shape::Hexagon)
        setMask(QRegion(HexagonOutline()));
}

bool ColorCell::hitButton(const QPoint &pos) const
{
    if (m_shape == Shape::Hexagon)
        return HexagonOutline().containsPoint(pos, Qt::OddEvenFill);
    return rect().contains(pos);
}

void ColorCell::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}

void ColorCell::keyReleaseEvent(QKeyEvent *event)
{
    event->ignore();
}

void ColorCell::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ColorCell::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ColorCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor fill = ToQColor(m_value);
    const QRect r = rect();
    switch (m_shape) {
    case Shape::Square: {
        // The brightness steps join into one bar; colour cells stand apart.
        const int inset = m_kind == Kind::Brightness ? 0 : 2;
        p.fillRect(r.adjusted(inset, inset, -inset, -inset), fill);
        p.setPen(QColor(0x80, 0x80, 0x80));
        if (m_kind == Kind::Brightness) {
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.drawLine(r.topRight(), r.bottomRight());
            p.drawLine(r.topLeft(), r.topRight());
        } else {
            p.drawRect(r.adjusted(2, 2, -3, -3));
        }
        if (m_marked || m_hovered) {
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        if (m_marked) {
            p.setPen(QPen(Qt::white, 1));
            p.drawRect(r.adjusted(1, 1, -2, -2));
        }
        if (m_kind == Kind::Brightness && m_currentStep) {
            // Two notches at the sides mark the brightness the comb uses.
            const int cy = r.center().y();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(Qt::black);
            p.drawPolygon(QPolygon({QPoint(2, cy - 4), QPoint(7, cy), QPoint(2, cy + 4)}));
            p.drawPolygon(QPolygon({QPoint(r.right() - 2, cy - 4), QPoint(r.right() - 7, cy),
                                    QPoint(r.right() - 2, cy + 4)}));
        }
        break;
    }
    case Shape::Hexagon: {
        // The mask already cuts the cell to its hexagon; a plain fill leaves no seams.
        p.fillRect(r, fill);
        const QPolygon outline = HexagonOutline();
        p.setRenderHint(QPainter::Antialiasing);
        if (m_marked || m_hovered) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::black, m_marked ? 3 : 2));
            p.drawPolygon(outline);
        }
        if (m_marked) {
            QPolygonF inner;
            const QPointF c = QRectF(r).center();
            for (const QPoint &pt : outline)
                inner << c + (QPointF(pt) - c) * 0.62;
            p.setPen(QPen(Qt::white, 1.5));
            p.drawPolygon(inner);
        }
        break;
    }
    case Shape::Wide: {
        if (m_marked || m_hovered || isDown())
            p.fillRect(r, palette().color(QPalette::Highlight).lighter(170));
        p.setPen(m_marked ? QPen(Qt::black, 1) : QPen(QColor(0xA0, 0xA0, 0xA0), 1));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, text());
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------
// ColorDropDown

ColorDropDown::ColorDropDown(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    // The click that closes the drop-down from outside must not also reach what lies there.
    setAttribute(Qt::WA_NoMouseReplay);
    setAccessibleName(QStringLiteral("Цвет"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    BuildFixedPage();
}

void ColorDropDown::BuildFixedPage()
{
    m_fixedPage = new QWidget(this);
    m_fixedPage->move(1, 1);
    const int rowPitch = CellSize + Spacing;
    auto rowTop = [&](int row) {
        return Margin + row * rowPitch + (row >= FixedRowsBeforeGap ? FixedGap : 0);
    };
    for (int i = 0; i < int(FixedColours.size()); ++i) {
        auto *cell = new ColorCell(ColorCell::Kind::Colour, ColorCell::Shape::Square, FixedColours[i],
                                   m_fixedPage);
        cell->setGeometry(Margin + (i % 8) * rowPitch, rowTop(i / 8), CellSize, CellSize);
        m_fixedCells << cell;
    }
    const int lastRowBottom = rowTop(FixedRowsBeforeGap - 1) + CellSize;
    m_separatorY = 1 + (lastRowBottom + rowTop(FixedRowsBeforeGap)) / 2;
    const int width = 2 * Margin + 8 * CellSize + 7 * Spacing;
    auto *more = new ColorCell(ColorCell::Kind::MoreColours, ColorCell::Shape::Wide, 0, m_fixedPage);
    more->setGeometry(Margin, rowTop(8) + Spacing, width - 2 * Margin, EntryHeight);
    m_fixedCells << more;
    m_fixedPage->resize(width, more->geometry().bottom() + 1 + Margin);
    for (ColorCell *cell : std::as_const(m_fixedCells))
        connect(cell, &QAbstractButton::clicked, this, [this, cell] { Activate(cell); });
    resize(m_fixedPage->size() + QSize(2, 2));
}

void ColorDropDown::BuildFinerPage()
{
    m_finerPage = new QWidget(this);
    m_finerPage->move(1, 1);
    const double pi = std::acos(-1.0);
    const QPointF combCentre(Margin + CombWidth / 2.0, Margin + CombHeight / 2.0);
    for (int r = -CombRings; r <= CombRings; ++r) {
        const int count = CombColumns - std::abs(r);
        for (int i = 0; i < count; ++i) {
            auto *cell = new ColorCell(ColorCell::Kind::Colour, ColorCell::Shape::Hexagon, 0, m_finerPage);
            const QRect box(Margin + std::abs(r) * HexWidth / 2 + i * HexWidth, Margin + (r + CombRings) * HexRowStep,
                            HexWidth, HexHeight);
            cell->setGeometry(box);
            // Axial coordinates give the ring, the centre's direction the hue.
            const int q = i - CombRings + (r < 0 ? -r : 0);
            const int ring = std::max({std::abs(q), std::abs(r), std::abs(q + r)});
            const QPointF d = QRectF(box).center() - combCentre;
            double hue = std::atan2(-d.y(), d.x()) / (2 * pi);
            if (hue < 0)
                hue += 1.0;
            m_combPlaces << QPointF(hue, double(ring) / CombRings);
            m_combCells << cell;
        }
    }
    QList<ColorCell *> greys;
    for (int i = 0; i < GreySteps; ++i) {
        const int level = qRound(255.0 * (GreySteps - 1 - i) / (GreySteps - 1));
        const quint32 value = quint32(level) * 0x010101u;
        auto *cell = new ColorCell(ColorCell::Kind::Colour, ColorCell::Shape::Square, value, m_finerPage);
        cell->setGeometry(Margin + i * HexWidth, Margin + CombHeight + GreyGap, HexWidth, HexWidth);
        greys << cell;
    }
    const int stepHeight = CombHeight / BrightnessSteps;
    for (int s = 0; s < BrightnessSteps; ++s) {
        const int level = qRound(255.0 * StepBrightness(s));
        auto *cell = new ColorCell(ColorCell::Kind::Brightness, ColorCell::Shape::Square,
                                   quint32(level) * 0x010101u, m_finerPage);
        cell->setGeometry(Margin + CombWidth + BarGap, Margin + s * stepHeight, BarWidth, stepHeight);
        m_stepCells << cell;
    }
    m_finerCells = m_combCells + greys + m_stepCells;
    for (ColorCell *cell : std::as_const(m_finerCells))
        connect(cell, &QAbstractButton::clicked, this, [this, cell] { Activate(cell); });
    m_finerPage->resize(Margin + CombWidth + BarGap + BarWidth + Margin,
                        Margin + CombHeight + GreyGap + HexWidth + Margin);
    m_brightnessStep = -1;
    SetBrightnessStep(0);
}

const QList<ColorCell *> &ColorDropDown::Cells() const
{
    return m_page == Page::Fixed ? m_fixedCells : m_finerCells;
}

ColorCell *ColorDropDown::MarkedCell() const
{
    return m_marked;
}

void ColorDropDown::Reset(quint32 selection)
{
    if (m_page != Page::Fixed) {
        m_page = Page::Fixed;
        m_finerPage->hide();
        m_fixedPage->show();
        resize(m_fixedPage->size() + QSize(2, 2));
        SetBrightnessStep(0);
    }
    m_selection = selection & 0x00FFFFFF;
    MarkValue(m_selection);
}

void ColorDropDown::ShowFinerChooser()
{
    if (m_page == Page::Finer)
        return;
    if (!m_finerPage)
        BuildFinerPage();
    Mark(nullptr);
    m_page = Page::Finer;
    m_fixedPage->hide();
    m_finerPage->show();
    resize(m_finerPage->size() + QSize(2, 2));
    MarkValue(m_selection);
    Q_EMIT Resized();
}

void ColorDropDown::SetBrightnessStep(int step)
{
    step = std::clamp(step, 0, BrightnessSteps - 1);
    if (step == m_brightnessStep)
        return;
    m_brightnessStep = step;
    for (int s = 0; s < m_stepCells.size(); ++s)
        m_stepCells[s]->SetCurrentStep(s == step);
    RecolourComb();
}

void ColorDropDown::RecolourComb()
{
    const double value = StepBrightness(m_brightnessStep);
    for (int i = 0; i < m_combCells.size(); ++i) {
        const QPointF place = m_combPlaces[i];
        m_combCells[i]->SetValue(FromQColor(QColor::fromHsvF(float(place.x()), float(place.y()), float(value))));
    }
}

void ColorDropDown::MarkValue(quint32 value)
{
    if (m_page == Page::Fixed) {
        for (int i = 0; i < int(FixedColours.size()); ++i) {
            if (FixedColours[i] == value) {
                Mark(m_fixedCells[i]);
                return;
            }
        }
        Mark(nullptr);
        return;
    }
    // The finer chooser shows the brightness at which the colour lies in the comb.
    for (int step = 0; step < BrightnessSteps; ++step) {
        const double v = StepBrightness(step);
        for (int i = 0; i < m_combPlaces.size(); ++i) {
            const QPointF place = m_combPlaces[i];
            if (FromQColor(QColor::fromHsvF(float(place.x()), float(place.y()), float(v))) == value) {
                SetBrightnessStep(step);
                Mark(m_combCells[i]);
                return;
            }
        }
    }
    for (ColorCell *cell : std::as_const(m_finerCells)) {
        if (cell->CellKind() == ColorCell::Kind::Colour && cell->Value() == value) {
            Mark(cell);
            return;
        }
    }
    Mark(nullptr);
}

void ColorDropDown::Mark(ColorCell *cell)
{
    if (m_marked)
        m_marked->SetMarked(false);
    m_marked = cell;
    if (cell) {
        cell->SetMarked(true);
        cell->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

void ColorDropDown::Activate(ColorCell *cell)
{
    switch (cell->CellKind()) {
    case ColorCell::Kind::Colour:
        Q_EMIT Picked(cell->Value());
        break;
    case ColorCell::Kind::MoreColours:
        ShowFinerChooser();
        break;
    case ColorCell::Kind::Brightness:
        Mark(cell);
        SetBrightnessStep(int(m_stepCells.indexOf(cell)));
        break;
    }
}

void ColorDropDown::MoveMark(int key)
{
    const QList<ColorCell *> &cells = Cells();
    if (!m_marked) {
        // The first arrow press marks the first colour, or the middle of the comb.
        Mark(m_page == Page::Fixed ? cells.first() : m_combCells[m_combCells.size() / 2]);
        return;
    }
    const QRect from = m_marked->geometry();
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const int sign = (key == Qt::Key_Right || key == Qt::Key_Down) ? 1 : -1;
    // Prefer the nearest entry straight in that direction, lying across the same row or
    // column; else the nearest one within 45 degrees of it.
    ColorCell *best = nullptr;
    bool bestInBand = false;
    double bestCost = 0;
    for (ColorCell *cell : cells) {
        if (cell == m_marked)
            continue;
        const QRect to = cell->geometry();
        const QPointF d = QRectF(to).center() - QRectF(from).center();
        const double along = sign * (horizontal ? d.x() : d.y());
        const double across = std::abs(horizontal ? d.y() : d.x());
        if (along <= 0)
            continue;
        const double halfFrom = (horizontal ? from.height() : from.width()) / 2.0;
        const double halfTo = (horizontal ? to.height() : to.width()) / 2.0;
        const bool inBand = across <= std::max(halfFrom, halfTo);
        // From the full-width entry only straight up leads anywhere.
        if (!inBand && (across > along || m_marked->CellKind() == ColorCell::Kind::MoreColours))
            continue;
        const double cost = inBand ? along * 1000 + across : along + 2 * across;
        if (!best || (inBand && !bestInBand) || (inBand == bestInBand && cost < bestCost)) {
            best = cell;
            bestInBand = inBand;
            bestCost = cost;
        }
    }
    if (best)
        Mark(best);
}

void ColorDropDown::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        MoveMark(event->key());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        if (m_marked)
            Activate(m_marked);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        // Nothing else may leak to the window below while the drop-down is open.
        break;
    }
    event->accept();
}

bool ColorDropDown::focusNextPrevChild(bool)
{
    // Tab must not take the focus off the mark.
    return true;
}

void ColorDropDown::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    Q_EMIT Hidden();
}

void ColorDropDown::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_page == Page::Fixed) {
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        p.drawLine(1 + Margin, m_separatorY, width() - 2 - Margin, m_separatorY);
    } else if (!m_stepCells.isEmpty()) {
        // Each step draws its top edge; the bar's bottom edge is drawn here.
        const QRect last = m_stepCells.last()->geometry().translated(m_finerPage->pos());
        p.drawLine(last.left(), last.bottom() + 1, last.right(), last.bottom() + 1);
    }
}
