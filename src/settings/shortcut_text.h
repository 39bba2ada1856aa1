// SPDX-License-Identifier: GPL-3.0-or-later
// The text form of a key combination as the settings file stores it ("Shift+Alt+Q").
#pragma once
#include <QString>
#include <QtGlobal>

// Modifiers in the order Shift, Ctrl, Alt, then the key's name; empty when
// the key has no name (no key at all included).
QString ShortCutToText(quint16 shortcut);

// Leading "Shift+", "Ctrl+" (or "^") and "Alt+" in any order and letter case,
// then a key name; 0 when the text names no key.
quint16 TextToShortCut(const QString &text);
