// SPDX-License-Identifier: GPL-3.0-or-later
// The manual-mode window: the hot key, its guard and the show mode, and the start of a manual run.
#include "run/form3.h"

#include "app/form1.h"
#include "app/outer_size.h"
#include "components/hot_key_edit.h"
#include "components/radio_button.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

QFont BoldFont(const QString &family, int points)
{
    QFont font(family, points);
    font.setBold(true);
    return font;
}

void Separator(QWidget *parent, int x, int y, int width)
{
    auto *line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(x, y, width, 2);
}

} // namespace

TForm3::TForm3(TForm1 *form1) : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                                     | Qt::MSWindowsFixedSizeDialogHint),
                                m_form1(form1)
{
    setWindowTitle(QStringLiteral("БЕЗ ТАЙМЕРА "));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(191, 205, 219));
    setPalette(p);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    auto *label = new QLabel(QStringLiteral("В этом режиме вы листаете содержимое\nтренинга, нажимая горячие клавиши."), this);
    label->setGeometry(10, 8, 271, 26);
    label->setFont(BoldFont(QStringLiteral("Verdana"), 8));
    Separator(this, 10, 44, 271);
    Separator(this, 10, 104, 271);

    // Created in tab order.
    bt_PUSK_NO_TIMER = new QPushButton(QStringLiteral("НАЧАТЬ ТРЕНИНГ"), this);
    bt_PUSK_NO_TIMER->setGeometry(137, 63, 135, 25);
    bt_PUSK_NO_TIMER->setFont(BoldFont(QStringLiteral("Verdana"), 8));
    HotKey1 = new HotKeyEdit(this);
    HotKey1->setGeometry(12, 55, 101, 17);
    HotKey1->setEnabled(false);
    HotKey1->setAccessibleName(QStringLiteral("Горячие клавиши"));
    cb_fix = new QCheckBox(QStringLiteral(" Не менять"), this);
    cb_fix->setGeometry(12, 80, 105, 15);
    cb_fix->setChecked(true);
    cb_fix->setFont(BoldFont(font().family(), 8));
    rb_show_both = new RadioButton(QStringLiteral("ENG + RUS"), this);
    rb_show_both->setGeometry(12, 112, 93, 17);
    rb_show_both->setFont(BoldFont(font().family(), 8));
    rb_show_eng = new RadioButton(QStringLiteral("Сначала ENG, затем RUS"), this);
    rb_show_eng->setGeometry(112, 112, 175, 17);
    rb_show_eng->setFont(BoldFont(font().family(), 8));
    rb_show_eng->SetChecked(true);
    setTabOrder(bt_PUSK_NO_TIMER, HotKey1);
    setTabOrder(HotKey1, cb_fix);
    setTabOrder(cb_fix, rb_show_both);
    setTabOrder(rb_show_both, rb_show_eng);

    connect(cb_fix, &QCheckBox::toggled, this, &TForm3::cb_fixClick);
    connect(bt_PUSK_NO_TIMER, &QPushButton::clicked, this, &TForm3::bt_PUSK_NO_TIMERClick);
    FormCreate();
}

void TForm3::FormCreate()
{
    m_outerSize = new OuterSizeKeeper(this, QSize(299, 161), true);
    ReadSettings();
}

void TForm3::FormShow()
{
    HotKey1->setEnabled(false);
    cb_fix->setChecked(true);
    cb_fixClick();
    bt_PUSK_NO_TIMER->setFocus();
}

void TForm3::cb_fixClick()
{
    HotKey1->setEnabled(!cb_fix->isChecked());
}

void TForm3::FormClose()
{
    m_form1->show();
}

void TForm3::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm3::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    FormClose();
}
