// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying the look controls over to the two balloons, and showing them as a pair.
#include "app/form1.h"
#include "components/balloon.h"
#include "components/color_panel.h"
#include "components/precise_timer.h"
#include "components/radio_button.h"
#include "components/spin_edit.h"
#include "presentation/anchor_window.h"
#include "presentation/decimal_text.h"
#include "settings/value_kinds.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

QColor ColorOf(const ColorPanel *panel)
{
    return QColorFromWinColor(panel->Color());
}

// A spin value as a whole number, through its decimal text.
int WholeNumberOf(const SpinEdit *edit)
{
    return FloatToDecimalText(edit->Value()).toInt();
}

} // namespace

void TForm1::ApplyAppearance()
{
    for (Balloon *hint : {Hint_En, Hint_Ru}) {
        QFont font = hint->Font();
        // Face: the first checked family decides; none checked leaves it as it was.
        QString face;
        bool chosen = true;
        if (rb_font_Verdana->isChecked())
            face = rb_font_Verdana->text();
        else if (rb_font_Tahoma->isChecked())
            face = rb_font_Tahoma->text();
        else if (rb_font_Lucida->isChecked())
            face = rb_font_Lucida->text();
        else if (rb_font_USER->isChecked())
            face = edit_font_USER->text();
        else
            chosen = false;
        // A typed face name is taken unchecked: empty is ignored, at most 31 characters.
        if (chosen && !face.isEmpty())
            font.setFamily(face.left(31));

        if (rb_font_10->isChecked())
            font.setPointSize(10);
        else if (rb_font_12->isChecked())
            font.setPointSize(12);
        else if (rb_font_14->isChecked())
            font.setPointSize(14);
        font.setBold(rb_font_Bold->isChecked());
        font.setItalic(cb_font_Italic->isChecked());
        hint->SetFont(font);
    }

    Hint_En->SetFontColor(ColorOf(Panel1));
    Hint_En->SetColor(ColorOf(Panel2));
    Hint_En->SetLightColor(ColorOf(Panel3));
    Hint_En->SetBorderColor(ColorOf(Panel4));
    Hint_Ru->SetFontColor(ColorOf(Panel5));
    Hint_Ru->SetColor(ColorOf(Panel6));
    Hint_Ru->SetLightColor(ColorOf(Panel7));
    Hint_Ru->SetBorderColor(ColorOf(Panel8));

    // Places are worked out on the main screen and then moved to where that screen lies
    // on the desktop: with several monitors it need not be the top-left one.
    const QScreen *primary = QGuiApplication::primaryScreen();
    const QSize screen = primary ? primary->size() : QSize();
    const QPoint origin = primary ? primary->geometry().topLeft() : QPoint();
    struct Place {
        RadioButton *button;
        HintPosition position;
        int left, top;
    };
    const Place places[] = {
        {rb_pos_C, hpBelowRight, Form2->Left(), Form2->Top()},
        {rb_pos_LT, hpBelowRight, 20, 25},
        {rb_pos_RT, hpBelowLeft, screen.width() - 20, 25},
        {rb_pos_LB, hpAboveRight, 20, screen.height() - 60},
        {rb_pos_RB, hpAboveLeft, screen.width() - 20, screen.height() - 60},
    };
    for (const Place &place : places) {
        if (!place.button->isChecked())
            continue;
        Hint_En->SetPosition(place.position);
        Hint_Ru->SetPosition(place.position);
        HintLeft = origin.x() + place.left;
        HintTop = origin.y() + place.top;
        break;
    }

    const int depth = cb_shadow->isChecked() ? 6 : 0;
    Hint_En->SetShadowDepth(depth);
    Hint_Ru->SetShadowDepth(depth);

    HintGap = WholeNumberOf(edit_pan_zazor);
    Timer_Start->SetInterval(WholeNumberOf(edit_timer_Start) * 1000);
    Timer_Stop->SetInterval(WholeNumberOf(edit_timer_Stop) * 1000);
}

void TForm1::ShowBothHints()
{
    Hint_En->Show(EnglishText, HintLeft, HintTop);
    // Shown second, the Russian balloon is the one a click on the pair reaches.
    Hint_Ru->Show(RussianText, HintLeft, HintTop + HintGap);
}

void TForm1::Hint_RuCloseHintWindow()
{
    Hint_En->Hide();
    if (isVisible())
        bt_PUSK->setFocus();
}

void TForm1::bt_TESTClick()
{
    EnglishText = QStringLiteral(" It is a test of original appearance.");
    RussianText = QStringLiteral(" Это тест внешнего вида.");
    ApplyAppearance();
    ShowBothHints();
}
