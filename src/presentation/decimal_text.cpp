// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal text of a spin edit's value: 15 significant digits in plain notation.
#include "presentation/decimal_text.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// Nearest whole number of a non-negative value below 2^63, a half going to
// the even neighbour whatever rounding mode the FPU happens to be in. The
// fraction v - floor(v) is exact in extended precision.
long double RoundHalfEven(long double value)
{
    const long double whole = std::floor(value);
    const long double fraction = value - whole;
    if (fraction > 0.5L)
        return whole + 1.0L;
    if (fraction < 0.5L)
        return whole;
    return std::fmod(whole, 2.0L) == 0.0L ? whole : whole + 1.0L;
}

// The whole number in the x87 packed-decimal layout: 18 digits in bytes 0 to
// 8, two to a byte, the lower digit in the low nibble; byte 9 holds the sign,
// always positive here.
std::array<quint8, 10> PackDecimal(std::uint64_t number)
{
    std::array<quint8, 10> packed{};
    for (int i = 0; i < 9; ++i) {
        const unsigned low = number % 10;
        number /= 10;
        const unsigned high = number % 10;
        number /= 10;
        packed[i] = static_cast<quint8>((high << 4) | low);
    }
    return packed;
}

} // namespace

QString FloatToDecimalText(long double value)
{
    if (value == 0.0L)
        return QStringLiteral("0");
    // The scaling loops below would never end on these; no spin edit
    // delivers them, so a short marker is enough.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const bool negative = value < 0;
    if (negative)
        value = -value;

    // Invariant: |input| = value * 10^(n - 15). Every product and quotient is
    // rounded to the 64-bit mantissa, so the digits match what the scaling
    // yields in extended precision, not the exact decimal expansion.
    int n = 15;
    bool scaledUp = false;
    while (value < 5e12L) {
        value *= 10.0L;
        --n;
        scaledUp = true;
    }
    if (!scaledUp) {
        while (value >= 1e13L) {
            value /= 10.0L;
            ++n;
        }
    }

    // Digits are brought in until the number has 15 before its point. The test is
    // made on the unrounded value: testing the rounded one stops a step early when
    // rounding carries into a new digit (999999999999999 would come out as
    // 1000000000000000, and 15-digit whole numbers must come out digit for digit).
    while (value < 1e14L) {
        value *= 10.0L;
        --n;
    }
    long double rounded = RoundHalfEven(value);
    if (rounded >= 1e15L) {
        // 999999999999999.5 and up round to 10^15: one digit too many.
        rounded = 1e14L;
        ++n;
    }
    const std::array<quint8, 10> packed = PackDecimal(static_cast<std::uint64_t>(rounded));

    QString text = BcdToDecimalText(packed, n);
    if (negative)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString BcdToDecimalText(const std::array<quint8, 10> &packed, int n)
{
    QString digits;
    digits.reserve(16);
    for (int i = 7; i >= 0; --i) {
        digits.append(QChar(u'0' + (packed[i] >> 4)));
        digits.append(QChar(u'0' + (packed[i] & 0x0F)));
    }
    if (digits.at(0) != QLatin1Char('0'))
        throw std::runtime_error("error!");
    digits.remove(0, 1);

    QString text;
    if (n >= 15) {
        text = digits;
        text.append(QString(n - 15, QLatin1Char('0')));
        return text;
    }
    if (n >= 1) {
        text = digits.left(n) + QLatin1Char('.') + CopyTail(digits, n + 1);
    } else {
        text = QStringLiteral("0.") + QString(-n, QLatin1Char('0')) + digits;
    }

    // Trailing zeros go, and the point with them only when nothing but zeros
    // followed it; trimming never reaches the digits before the point.
    while (text.size() > 1) {
        const QChar last = text.back();
        if (last != QLatin1Char('0') && last != QLatin1Char('.'))
            break;
        text.chop(1);
        if (last == QLatin1Char('.'))
            break;
    }
    return text;
}

QString CopyTail(const QString &text, int position)
{
    if (position < 1)
        position = 1;
    if (position > text.size())
        return QString();
    return text.mid(position - 1);
}
