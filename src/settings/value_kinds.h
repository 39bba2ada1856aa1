// SPDX-License-Identifier: GPL-3.0-or-later
// Text forms of the setting kinds stored in the settings file: boolean, number and colour.
#pragma once
#include <QColor>
#include <QString>
#include <QtGlobal>

#include <stdexcept>

// A value in the settings file that cannot be turned into its kind. The text
// is the complete message for the learner, full stop included.
class ConvertError : public std::runtime_error
{
public:
    explicit ConvertError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A colour as the settings file and the swatches hold it: 0x00BBGGRR for a
// plain colour (low byte red), 0xFF0000nn for Windows system colour nn, and
// the two special values below.
using WinColor = quint32;

inline constexpr WinColor clBlack = 0x00000000;
inline constexpr WinColor clMaroon = 0x00000080;
inline constexpr WinColor clGreen = 0x00008000;
inline constexpr WinColor clOlive = 0x00008080;
inline constexpr WinColor clNavy = 0x00800000;
inline constexpr WinColor clPurple = 0x00800080;
inline constexpr WinColor clTeal = 0x00808000;
inline constexpr WinColor clGray = 0x00808080;
inline constexpr WinColor clSilver = 0x00C0C0C0;
inline constexpr WinColor clRed = 0x000000FF;
inline constexpr WinColor clLime = 0x0000FF00;
inline constexpr WinColor clYellow = 0x0000FFFF;
inline constexpr WinColor clBlue = 0x00FF0000;
inline constexpr WinColor clFuchsia = 0x00FF00FF;
inline constexpr WinColor clAqua = 0x00FFFF00;
inline constexpr WinColor clWhite = 0x00FFFFFF;
inline constexpr WinColor clMoneyGreen = 0x00C0DCC0;
inline constexpr WinColor clSkyBlue = 0x00F0CAA6;
inline constexpr WinColor clCream = 0x00F0FBFF;
inline constexpr WinColor clMedGray = 0x00A4A0A0;
inline constexpr WinColor clDefault = 0x20000000;
inline constexpr WinColor clNone = 0x1FFFFFFF;
inline constexpr WinColor clSystemColor = 0xFF000000; // plus the system colour's index

// Boolean: written "1" or "0"; read as an integer (decimal, "$" or "0x" hex),
// nonzero true; any text that is not an integer gives defaultValue.
QString BoolToText(bool value);
bool TextToBool(const QString &text, bool defaultValue);

// Number: written as plain decimal digits; read as a decimal number, a
// fraction taking "." or the system's decimal separator. Throws ConvertError
// "'text' is not a valid floating point value." for anything else.
QString NumberToText(int value);
double TextToNumber(const QString &text);

// What a whole-number spin box makes of a number read from the file: clamped
// into [minimum, maximum], then rounded to the nearest whole number, a half
// going to the even neighbour.
int SpinValueFromNumber(double value, int minimum, int maximum);

// Colour: written as its name when it has one ("clRed"), else "$" and eight
// upper-case hex digits; read as a name (letter case ignored), a decimal
// integer or "$" hex. Throws ConvertError "'text' is not a valid integer
// value." for anything else.
QString ColorToText(WinColor color);
WinColor TextToColor(const QString &text);

// The colour's name from the colour-name table, empty when it has none.
QString ColorName(WinColor color);

// Between the stored colour value and what Qt paints with. System colours
// give the usual colours of a Windows desktop; clNone gives transparent and
// clDefault an invalid QColor, which leaves the choice to the painter.
QColor QColorFromWinColor(WinColor color);
WinColor WinColorFromQColor(const QColor &color);
