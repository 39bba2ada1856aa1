// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251, the single-byte code page of the trainings and of settings files from Russian-language systems.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

/// The text of bytes in Windows-1251: one character per byte. The one byte the code
/// page leaves unassigned (0x98) stands for U+0098, as the system's converter reads it.
QString FromCp1251(QByteArrayView bytes);

/// The bytes of text in Windows-1251; a character the code page lacks becomes "?", as
/// the system's converter writes it.
QByteArray ToCp1251(QStringView text);
