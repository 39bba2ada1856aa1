// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of Windows virtual-key codes: their written names, Qt keys and X keysyms.
#pragma once
#include <QString>
#include <QtGlobal>

inline constexpr quint16 scShift = 0x2000;
inline constexpr quint16 scCtrl = 0x4000;
inline constexpr quint16 scAlt = 0x8000;

QString VirtualKeyName(int vk);              // written name, empty when the code has none
int VirtualKeyFromName(const QString &name); // lowest code from 8 up whose name matches (case ignored), 0 when none
int VirtualKeyFromQtKey(int qtKey);          // Qt::Key -> code, 0 when none
int QtKeyFromVirtualKey(int vk);             // code -> Qt::Key, 0 when none
quint32 KeysymFromVirtualKey(int vk);        // code -> X keysym value (numeric, no X headers), 0 when none
