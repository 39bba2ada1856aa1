// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal text of a spin edit's value: 15 significant digits in plain notation.
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The value rounded to 15 significant digits, written without an exponent,
// with "." as the decimal point whatever the locale, no trailing zeros after
// the point, no point when nothing follows it and "-" in front of a negative
// value. Zero, negative zero included, is "0". The rounding follows the
// scaling by tens in 80-bit extended precision, each step rounded to nearest,
// ties to even. An infinity gives "INF" or "-INF" and a NaN gives "NAN".
QString FloatToDecimalText(long double value);

// The text of a packed decimal in the x87 80-bit layout (byte 0 the lowest
// pair of digits, high nibble the higher digit) with n digits before the
// point: only bytes 0 to 7 are read, and the highest of those sixteen digits
// must be 0, else std::runtime_error("error!") is thrown.
QString BcdToDecimalText(const std::array<quint8, 10> &packed, int n);

// The text from the 1-based position to its end; a position below 1 counts
// as 1, a position past the end gives the empty text.
QString CopyTail(const QString &text, int position);
