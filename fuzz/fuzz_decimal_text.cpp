// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the decimal text of spin values against glibc's exact rounding of the same long double to 15 digits.
#include "fuzz_check.h"
#include "presentation/decimal_text.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// A decimal m * 10^e with m holding no trailing zeros (or zero).
struct Decimal {
    __int128 m = 0;
    int e = 0;
};

Decimal Normalized(Decimal d)
{
    while (d.m != 0 && d.m % 10 == 0) {
        d.m /= 10;
        ++d.e;
    }
    return d;
}

// The program's text as a decimal: digits only, "." at most once.
Decimal FromText(QString text, int *significant)
{
    text.remove(u'-');
    const qsizetype point = text.indexOf(u'.');
    Decimal d;
    if (point >= 0) {
        d.e = -int(text.size() - point - 1);
        text.remove(point, 1);
    }
    // Leading zeros and trailing zeros aside, at most 15 digits may remain.
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == u'0')
        ++first;
    qsizetype last = text.size();
    while (last > first && text.at(last - 1) == u'0')
        --last;
    *significant = int(last - first);
    if (*significant > 15)
        return d;
    for (qsizetype i = first; i < last; ++i)
        d.m = d.m * 10 + text.at(i).digitValue();
    d.e += int(text.size() - last);
    return d;
}

__int128 Power10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Digits of |value| as glibc prints them, exactly rounded: the first
// `count` significant digits and the decimal exponent of the first.
QString Digits(long double value, int count, int *exponent)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*Le", count - 1, std::fabs(value));
    const QString printed = QString::fromLatin1(buffer);
    const qsizetype e = printed.indexOf(u'e');
    *exponent = printed.mid(e + 1).toInt();
    return printed.left(1) + printed.mid(2, e - 2);
}

// The input's first ten bytes as an x87 extended value. Unless the mode's
// top three bits are all set, the exponent is folded into 2^-128 to 2^127,
// where the spin values live and where each run is cheap; the full range
// (thousands of scaling steps, 4933-digit texts) still gets its share.
long double FromBits(const std::uint8_t *data, std::uint8_t mode)
{
    std::uint64_t mantissa = 0;
    std::uint16_t top = 0;
    std::memcpy(&mantissa, data, 8);
    std::memcpy(&top, data + 8, 2);
    if ((mode & 0xE0) != 0xE0)
        top = std::uint16_t((top & 0x8000) | (16383 + std::int8_t(top & 0xFF)));
    // Only the encodings arithmetic produces: the explicit integer bit set
    // exactly when the exponent is not zero (no pseudo-denormals, unnormals
    // or pseudo-infinities, which the FPU rejects as invalid operands).
    if ((top & 0x7FFF) == 0)
        mantissa &= ~(1ULL << 63);
    else
        mantissa |= 1ULL << 63;
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &top, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void Check(long double value)
{
    const QString text = FloatToDecimalText(value);
    if (std::isnan(value)) {
        FUZZ_CHECK(text == QStringLiteral("NAN"), text);
        return;
    }
    if (std::isinf(value)) {
        FUZZ_CHECK(text == (value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF")), text);
        return;
    }
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?$"));
    FUZZ_CHECK(plain.match(text).hasMatch(), text.left(80));
    if (value == 0) {
        FUZZ_CHECK(text == QStringLiteral("0"), text);
        return;
    }
    FUZZ_CHECK(text.startsWith(u'-') == (value < 0), text.left(80));

    int significant = 0;
    const Decimal actual = Normalized(FromText(text, &significant));
    FUZZ_CHECK(significant <= 15, text.left(80));

    int exponent = 0;
    const QString digits = Digits(value, 15, &exponent);
    const Decimal reference = Normalized({static_cast<__int128>(digits.toLongLong()), exponent - 14});
    if (actual.m == reference.m && actual.e == reference.e)
        return;

    // Every step of the scaling by tens rounds to the 64-bit mantissa, so the
    // scaled value may stray from the exact one by about one part in 2^64 per
    // step. Only where the exact digits after the 15th lie that close to a
    // half may the rounding go the other way, and then by one unit of the
    // 15th digit.
    int longExponent = 0;
    const QString longDigits = Digits(value, 30, &longExponent);
    const double beyond = longDigits.mid(15).toDouble() / 1e15; // in units of the 15th digit
    const double distance = std::fabs(beyond - 0.5);
    const int steps = std::abs(exponent - 14) + 2;
    const double tolerance = 2.0 * steps * std::ldexp(1.0, -64) * 1e15;
    const QString detail = QStringLiteral("%1 vs %2 (distance %3, tolerance %4)")
                               .arg(text.left(60), digits + QStringLiteral("e") + QString::number(exponent))
                               .arg(distance)
                               .arg(tolerance);
    FUZZ_CHECK(distance <= tolerance, detail);

    const int common = std::min(actual.e, reference.e);
    FUZZ_CHECK(actual.e - common <= 16 && reference.e - common <= 16, detail);
    const __int128 a = actual.m * Power10(actual.e - common);
    const __int128 r = reference.m * Power10(reference.e - common);
    const __int128 unit = Power10(exponent - 14 - common);
    FUZZ_CHECK(a - r <= unit && r - a <= unit, detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 10)
        return 0;
    const std::uint8_t mode = size > 10 ? data[10] : 0;
    Check(FromBits(data, mode));

    // The values the spin edits actually hold: whole numbers and decimals of
    // up to 15 digits, where a wrong digit would show.
    std::uint64_t whole = 0;
    std::memcpy(&whole, data, 8);
    const int scale = mode % 32;
    const long double digits = static_cast<long double>(whole % 1000000000000000ULL);
    switch (data[9] % 3) {
    case 0:
        Check(digits);
        break;
    case 1:
        Check(-digits / std::pow(10.0L, scale));
        break;
    default:
        Check(static_cast<long double>(whole) * std::pow(10.0L, scale));
        break;
    }
    return 0;
}
