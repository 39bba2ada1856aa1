// SPDX-License-Identifier: GPL-3.0-or-later
// The hot-key edit: turns typed keys into the shortcut value and the value into its text.
#include "components/hot_key_edit.h"

#include "settings/key_table.h"
#include "settings/shortcut_text.h"

#include <QEvent>
#include <QKeyEvent>

namespace {

bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

Qt::KeyboardModifiers ModifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    default:
        return Qt::NoModifier;
    }
}

quint16 ShortCutModifiers(Qt::KeyboardModifiers modifiers)
{
    quint16 flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= scShift;
    if (modifiers & Qt::ControlModifier)
        flags |= scCtrl;
    if (modifiers & Qt::AltModifier)
        flags |= scAlt;
    return flags;
}

} // namespace

HotKeyEdit::HotKeyEdit(QWidget *parent) : QLineEdit(parent)
{
    // The text is only ever what the value says: no pasting, dropping or composing.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The field is only as high as one line of the dialog font; the text may use the
    // frame's inner padding so descenders ("Q", "y") are not cut off.
    setTextMargins(0, -3, 0, -1);
    ShowValue();
}

void HotKeyEdit::setHotKey(quint16 hotKey)
{
    m_hotKey = hotKey;
    ShowValue();
}

bool HotKeyEdit::event(QEvent *event)
{
    // Every combination typed here is the learner's new hot key, not a shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void HotKeyEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == 0 || key == Qt::Key_unknown) {
        event->ignore();
        return;
    }
    if (IsModifierKey(key)) {
        ShowModifiersHeld(modifiers | ModifierOfKey(key));
        return;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers == Qt::NoModifier) {
        if (m_hotKey != 0) {
            setHotKey(0);
            Q_EMIT HotKeyChanged(0);
        }
        ShowValue();
        return;
    }
    // The key table leads a shifted character or a Russian letter back to the key that bears
    // it, and tells the numeric keypad's keys by the keypad flag.
    const int virtualKey = VirtualKeyFromQtKey(key | int(event->modifiers() & Qt::KeypadModifier));
    if (virtualKey <= 0 || virtualKey > 0xff) {
        ShowValue();  // a key the shortcut value has no code for leaves the combination alone
        return;
    }
    const quint16 hotKey = quint16(virtualKey) | ShortCutModifiers(modifiers);
    const bool changed = hotKey != m_hotKey;
    setHotKey(hotKey);
    if (changed)
        Q_EMIT HotKeyChanged(hotKey);
}

void HotKeyEdit::keyReleaseEvent(QKeyEvent *event)
{
    // Letting go of the modifiers without a key typed goes back to the combination held.
    const int key = event->key();
    if (!IsModifierKey(key))
        return;
    const Qt::KeyboardModifiers stillHeld =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) & ~ModifierOfKey(key);
    if (stillHeld == Qt::NoModifier)
        ShowValue();
    else
        ShowModifiersHeld(stillHeld);
}

void HotKeyEdit::focusOutEvent(QFocusEvent *event)
{
    ShowValue();
    QLineEdit::focusOutEvent(event);
}

void HotKeyEdit::ShowModifiersHeld(Qt::KeyboardModifiers modifiers)
{
    QString text;
    if (modifiers & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    setText(text);
}

void HotKeyEdit::ShowValue()
{
    setText(ShortCutToText(m_hotKey));
}
