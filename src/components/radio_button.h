// SPDX-License-Identifier: GPL-3.0-or-later
// A radio button whose group may end with none checked and whose click handler runs when code checks it.
#pragma once

#include <QRadioButton>

// The buttons of one group are the radio buttons with the same parent widget.
// Checking one that was not checked unchecks the others and emits Click(),
// whether the learner or the program checks it; unchecking emits nothing and may
// leave the group with no button checked.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit RadioButton(const QString &text, QWidget *parent);

    void SetChecked(bool on);

Q_SIGNALS:
    void Click();
};
