// SPDX-License-Identifier: GPL-3.0-or-later
// A radio button whose group may end with none checked and whose click handler runs when code checks it.
#include "components/radio_button.h"

RadioButton::RadioButton(const QString &text, QWidget *parent) : QRadioButton(text, parent)
{
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            Q_EMIT Click();
    });
}

void RadioButton::SetChecked(bool on)
{
    if (on == isChecked())
        return;
    if (on) {
        setChecked(true);
        return;
    }
    // Qt keeps the last checked button of an exclusive group checked; the group is
    // left exclusive (so assistive technology still sees radio buttons) and only
    // this one change steps around it.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}
