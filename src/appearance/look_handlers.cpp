// SPDX-License-Identifier: GPL-3.0-or-later
// The presets button, the default look and the colour swatches of the settings window.
#include "app/form1.h"

#include "appearance/style_presets.h"
#include "components/color_panel.h"
#include "components/color_picker.h"
#include "components/radio_button.h"
#include "components/spin_edit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int PresetCount = 20;

RadioButton *FamilyButton(TForm1 &form, StylePreset::Family family)
{
    switch (family) {
    case StylePreset::Family::Verdana:
        return form.rb_font_Verdana;
    case StylePreset::Family::Tahoma:
        return form.rb_font_Tahoma;
    case StylePreset::Family::Lucida:
        return form.rb_font_Lucida;
    case StylePreset::Family::User:
        return form.rb_font_USER;
    }
    return form.rb_font_Verdana;
}

RadioButton *WeightButton(TForm1 &form, StylePreset::Weight weight)
{
    return weight == StylePreset::Weight::Bold ? form.rb_font_Bold : form.rb_font_Normal;
}

RadioButton *SizeButton(TForm1 &form, int size)
{
    if (size == 12)
        return form.rb_font_12;
    if (size == 14)
        return form.rb_font_14;
    return form.rb_font_10;
}

RadioButton *PositionButton(TForm1 &form, DefaultLookRow::Position position)
{
    switch (position) {
    case DefaultLookRow::Position::LT:
        return form.rb_pos_LT;
    case DefaultLookRow::Position::RT:
        return form.rb_pos_RT;
    case DefaultLookRow::Position::C:
        return form.rb_pos_C;
    case DefaultLookRow::Position::LB:
        return form.rb_pos_LB;
    case DefaultLookRow::Position::RB:
        return form.rb_pos_RB;
    }
    return form.rb_pos_C;
}

void SetSwatches(TForm1 &form, const std::array<quint32, 8> &colours)
{
    ColorPanel *const panels[8] = {form.Panel1, form.Panel2, form.Panel3, form.Panel4,
                                   form.Panel5, form.Panel6, form.Panel7, form.Panel8};
    for (int i = 0; i < 8; ++i)
        panels[i]->SetColor(colours[size_t(i)]);
}

} // namespace

void TForm1::WireAppearance()
{
    connect(bt_PRESETS, &QPushButton::clicked, this, &TForm1::bt_PRESETSClick);
    connect(bt_DEFAULT, &QPushButton::clicked, this, &TForm1::bt_DEFAULTClick);
    for (ColorPanel *panel : {Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8})
        connect(panel, &ColorPanel::Click, this, [this, panel] { Panel1Click(panel); });
    connect(ColorPicker, &::ColorPicker::Change, this, &TForm1::ColorPickerChange);
    connect(ColorPicker, &::ColorPicker::DropChanged, this, &TForm1::ColorPickerDropChanged);
}

void TForm1::bt_PRESETSClick()
{
    ++PresetIndex;
    if (PresetIndex > PresetCount || PresetIndex < 1)
        PresetIndex = 1;
    const StylePreset &look = StylePresets()[size_t(PresetIndex - 1)];

    // Checking a radio button runs its click handler, so the family button leaves
    // edit_font_USER enabled exactly when the user font is chosen; the name goes in first.
    SetSwatches(*this, look.panels);
    if (look.ChangesUserFont())
        edit_font_USER->setText(QString::fromUtf8(look.userFont.data(), qsizetype(look.userFont.size())));
    FamilyButton(*this, look.family)->SetChecked(true);
    WeightButton(*this, look.weight)->SetChecked(true);
    SizeButton(*this, look.size)->SetChecked(true);
    edit_pan_zazor->setValue(look.distance);
    cb_font_Italic->setChecked(look.italic);
    cb_shadow->setChecked(look.shadow);

    // The learner sees the look only through the test button, which names it.
    bt_TEST->setText(QString::number(PresetIndex));
}

void TForm1::bt_DEFAULTClick()
{
    const DefaultLookRow &look = DefaultLook();
    // PresetIndex stays: the next press of the presets button goes on from the last look.
    bt_TEST->setText(QString::fromUtf8(look.testCaption.data(), qsizetype(look.testCaption.size())));
    SetSwatches(*this, look.panels);
    FamilyButton(*this, look.family)->SetChecked(true);
    WeightButton(*this, look.weight)->SetChecked(true);
    SizeButton(*this, look.size)->SetChecked(true);
    edit_pan_zazor->setValue(look.distance);
    cb_font_Italic->setChecked(look.italic);
    cb_shadow->setChecked(look.shadow);
    edit_timer_Start->setValue(look.pauseSeconds);
    edit_timer_Stop->setValue(look.onScreenSeconds);
    PositionButton(*this, look.position)->SetChecked(true);
}

void TForm1::Panel1Click(ColorPanel *Sender)
{
    // The picker shares the swatches' group, so taking the swatch's place puts the
    // drop-down right under it; its width is left alone, the drop-down ignores it.
    ColorPicker->SetTag(Sender);
    ColorPicker->setGeometry(Sender->x(), Sender->y(), ColorPicker->width(), Sender->height());
    ColorPicker->SetDropDownOpen(true);
}

void TForm1::ColorPickerChange()
{
    if (auto *swatch = qobject_cast<ColorPanel *>(ColorPicker->Tag()))
        swatch->SetColor(ColorPicker->SelectionColor());
}

void TForm1::ColorPickerDropChanged()
{
    // A closing without a pick (Esc, a click outside, another program) leaves the
    // swatch as it was; after a pick the swatch takes it, even when it is the colour
    // picked last and so fired no change.
    if (ColorPicker->DropDownOpen() || !ColorPicker->ClosedWithPick())
        return;
    if (auto *swatch = qobject_cast<ColorPanel *>(ColorPicker->Tag()))
        swatch->SetColor(ColorPicker->SelectionColor());
}
