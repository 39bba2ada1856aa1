// SPDX-License-Identifier: GPL-3.0-or-later
// The hot-key edit: shows a key combination in its text form and takes a new one as the learner types it.
#pragma once

#include <QLineEdit>

/// Holds one shortcut value (key code in the low byte, scShift/scCtrl/scAlt above) and shows
/// it as text ("Alt+Q"); empty for no combination. Typing a key, with or without modifiers,
/// makes that the combination: no combination is refused and none is altered, so a key
/// typed alone is kept as it is. Backspace or Delete alone empties it.
class HotKeyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit HotKeyEdit(QWidget *parent = nullptr);

    quint16 HotKey() const { return m_hotKey; }
    void setHotKey(quint16 hotKey);

Q_SIGNALS:
    /// The learner typed a new combination (not raised by setHotKey).
    void HotKeyChanged(quint16 hotKey);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void ShowModifiersHeld(Qt::KeyboardModifiers modifiers);
    void ShowValue();

    quint16 m_hotKey = 0;
};
