// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the decimal text of spin values: fixed cases, the packed-decimal step and a reference comparison.
#include "presentation/decimal_text.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>

Q_DECLARE_METATYPE(long double)

namespace {

// Packs a text of up to 18 digits the way the x87 packed-decimal store does.
std::array<quint8, 10> Packed(const QString &digits)
{
    std::array<quint8, 10> packed{};
    const QString padded = digits.rightJustified(18, QLatin1Char('0'));
    for (int i = 0; i < 9; ++i) {
        const int high = padded.at(16 - 2 * i).digitValue();
        const int low = padded.at(17 - 2 * i).digitValue();
        packed[i] = static_cast<quint8>(high << 4 | low);
    }
    return packed;
}

// The value as glibc rounds it to 15 significant digits (exactly, from the
// binary value), rewritten in plain notation without an exponent.
QString ReferenceText(long double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", value);
    const QString printed = QString::fromLatin1(buffer);
    const bool negative = printed.startsWith(QLatin1Char('-'));
    const QString body = negative ? printed.mid(1) : printed;
    const qsizetype e = body.indexOf(QLatin1Char('e'));
    const QString digits = body.left(1) + body.mid(2, e - 2);
    const int before = body.mid(e + 1).toInt() + 1; // digits before the point

    QString whole;
    QString fraction;
    if (before >= digits.size()) {
        whole = digits + QString(before - digits.size(), QLatin1Char('0'));
    } else if (before > 0) {
        whole = digits.left(before);
        fraction = digits.mid(before);
    } else {
        whole = QStringLiteral("0");
        fraction = QString(-before, QLatin1Char('0')) + digits;
    }
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    if (negative && text != QLatin1String("0"))
        text.prepend(QLatin1Char('-'));
    return text;
}

// How far the digits after the 15th lie from a half, in ten-thousandths of the
// 15th digit; near a half the scaling by tens may round the other way than
// the exact value does, so the reference says nothing there.
int DistanceFromHalf(long double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.24Le", std::fabs(value));
    const QString printed = QString::fromLatin1(buffer);
    const QString digits = printed.left(1) + printed.mid(2, printed.indexOf(QLatin1Char('e')) - 2);
    return std::abs(digits.mid(15, 4).toInt() - 5000);
}

} // namespace

class TestDecimalText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void knownValues_data();
    void knownValues();
    void ignoresLocale();
    void notFinite();
    void extremeMagnitudes();
    void matchesReference();

    void bcdPlacesPoint_data();
    void bcdPlacesPoint();
    void bcdRejectsSixteenDigits_data();
    void bcdRejectsSixteenDigits();

    void copyTail_data();
    void copyTail();
};

void TestDecimalText::knownValues_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0L << "0";
    QTest::newRow("negative zero") << -0.0L << "0";
    QTest::newRow("1") << 1.0L << "1";
    QTest::newRow("8") << 8.0L << "8";
    QTest::newRow("12") << 12.0L << "12";
    QTest::newRow("26") << 26.0L << "26";
    QTest::newRow("60") << 60.0L << "60";
    QTest::newRow("100") << 100.0L << "100";
    QTest::newRow("999") << 999.0L << "999";
    QTest::newRow("1000") << 1000.0L << "1000";
    QTest::newRow("9999") << 9999.0L << "9999";
    QTest::newRow("-12") << -12.0L << "-12";
    QTest::newRow("-0.5") << -0.5L << "-0.5";
    QTest::newRow("0.5") << 0.5L << "0.5";
    QTest::newRow("12.5") << 12.5L << "12.5";
    QTest::newRow("123.456") << 123.456L << "123.456";
    QTest::newRow("0.05") << 0.05L << "0.05";
    QTest::newRow("0.00001") << 0.00001L << "0.00001";
    QTest::newRow("1/3") << 1.0L / 3.0L << "0.333333333333333";
    QTest::newRow("2/3") << 2.0L / 3.0L << "0.666666666666667";
    QTest::newRow("1/3 from a double") << static_cast<long double>(1.0 / 3.0) << "0.333333333333333";
    QTest::newRow("0.9999999999999999") << static_cast<long double>(0.9999999999999999) << "1";
    QTest::newRow("99.99999999999999") << static_cast<long double>(99.99999999999999) << "100";
    QTest::newRow("15-digit whole number") << 123456789012345.0L << "123456789012345";
    QTest::newRow("15 digits below 10^15 - 5") << 999999999999994.0L << "999999999999994";
    // Scaled down to 9999999999999.99, the number rounds to 14 digits first,
    // carrying to 10^13, and the next tenfold step stops at 10^14: the top
    // five 15-digit numbers come out one digit longer.
    QTest::newRow("15 nines") << 999999999999999.0L << "999999999999999";
    QTest::newRow("15 nines and a half carry") << 999999999999999.5L << "1000000000000000";
    QTest::newRow("1e15") << 1e15L << "1" + QString(15, QLatin1Char('0'));
    QTest::newRow("1e20") << 1e20L << "1" + QString(20, QLatin1Char('0'));
    QTest::newRow("19 digits, rounded at the 15th")
        << 1234567890123456789.0L << "1234567890123460000";
    QTest::newRow("19 digits, rounding carries")
        << 9999999999999999999.0L << "10000000000000000000";
    QTest::newRow("1e-20") << 1e-20L << "0." + QString(19, QLatin1Char('0')) + "1";
    // 2^-22 and 3 * 2^-22 scale by tens without any rounding and end exactly
    // on a half at the 16th digit, which goes to the even neighbour.
    QTest::newRow("half down to even") << std::ldexp(1.0L, -22) << "0.000000238418579101562";
    QTest::newRow("half up to even") << std::ldexp(3.0L, -22) << "0.000000715255737304688";
    QTest::newRow("-1e-20") << -1e-20L << "-0." + QString(19, QLatin1Char('0')) + "1";
}

void TestDecimalText::knownValues()
{
    QFETCH(long double, value);
    QFETCH(QString, text);
    QCOMPARE(FloatToDecimalText(value), text);
}

void TestDecimalText::ignoresLocale()
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    const QString half = FloatToDecimalText(12.5L);
    const QString small = FloatToDecimalText(-0.05L);
    QLocale::setDefault(saved);
    QCOMPARE(half, QStringLiteral("12.5"));
    QCOMPARE(small, QStringLiteral("-0.05"));
}

void TestDecimalText::notFinite()
{
    constexpr long double infinity = std::numeric_limits<long double>::infinity();
    QCOMPARE(FloatToDecimalText(infinity), QStringLiteral("INF"));
    QCOMPARE(FloatToDecimalText(-infinity), QStringLiteral("-INF"));
    QCOMPARE(FloatToDecimalText(std::numeric_limits<long double>::quiet_NaN()), QStringLiteral("NAN"));
}

void TestDecimalText::extremeMagnitudes()
{
    // Thousands of scaling steps: the digits drift from the exact ones, but
    // the text keeps its 15 significant digits and its plain notation.
    const QString largest = FloatToDecimalText(LDBL_MAX);
    QCOMPARE(largest.size(), 4933);
    QVERIFY2(largest.startsWith(QLatin1String("11897314953572")), qPrintable(largest.left(20)));
    QVERIFY(largest.mid(15).count(QLatin1Char('0')) == largest.size() - 15);

    const QString smallest = FloatToDecimalText(-LDBL_TRUE_MIN);
    QVERIFY2(smallest.startsWith(QLatin1String("-0.000")), qPrintable(smallest.left(20)));
    const qsizetype firstDigit = smallest.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    QCOMPARE(firstDigit, 4953); // "-0." and 4950 zeros before 3.6e-4951
    QVERIFY(smallest.size() <= firstDigit + 15);
    QVERIFY(!smallest.endsWith(QLatin1Char('0')));
}

void TestDecimalText::matchesReference()
{
    std::mt19937_64 random(20240611);
    QList<long double> values;
    // Whole numbers of up to 15 digits, as the spin edits hold.
    for (int i = 0; i < 1000; ++i)
        values << static_cast<long double>(random() % 1000000000000000ULL);
    // Decimals of up to 15 significant digits at many scales.
    for (int i = 0; i < 1000; ++i) {
        const long double digits = static_cast<long double>(random() % 1000000000000000ULL);
        values << digits / std::pow(10.0L, static_cast<int>(random() % 30));
    }
    // Full 64-bit mantissas from about 1e-24 to 1e24.
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t mantissa = random() | (1ULL << 63);
        const int exponent = static_cast<int>(random() % 160) - 80;
        values << std::ldexp(static_cast<long double>(mantissa), exponent - 63);
    }

    int compared = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const long double value = (i % 3 == 1) ? -values[i] : values[i];
        if (value != 0 && DistanceFromHalf(value) <= 200)
            continue;
        ++compared;
        const QString expected = ReferenceText(value);
        const QString actual = FloatToDecimalText(value);
        if (actual != expected) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.21Le", value);
            QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3")
                                 .arg(QLatin1String(buffer), actual, expected)));
        }
    }
    // Only the few values next to a half may be left out.
    QVERIFY2(compared > values.size() * 95 / 100, qPrintable(QString::number(compared)));
}

void TestDecimalText::bcdPlacesPoint_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");

    QTest::newRow("n 15: all digits") << "123456789012345" << 15 << "123456789012345";
    QTest::newRow("n 15: zeros kept") << "100000000000000" << 15 << "100000000000000";
    QTest::newRow("n 18: zeros appended") << "123456789012345" << 18 << "123456789012345000";
    QTest::newRow("n 5: point inside") << "123456789012345" << 5 << "12345.6789012345";
    QTest::newRow("n 14: one digit after") << "123456789012345" << 14 << "12345678901234.5";
    QTest::newRow("n 3: zeros before the point stay") << "120000000000000" << 3 << "120";
    QTest::newRow("n 2: trimmed to the digit") << "105000000000000" << 2 << "10.5";
    QTest::newRow("n 1: point goes") << "100000000000000" << 1 << "1";
    QTest::newRow("n 0") << "123456789012345" << 0 << "0.123456789012345";
    QTest::newRow("n -2") << "123000000000000" << -2 << "0.00123";
}

void TestDecimalText::bcdPlacesPoint()
{
    QFETCH(QString, digits);
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(BcdToDecimalText(Packed(digits), n), text);

    // Bytes 8 and 9 (the two top digits and the sign) are never read.
    std::array<quint8, 10> noisy = Packed(digits);
    noisy[8] = 0x99;
    noisy[9] = 0x80;
    QCOMPARE(BcdToDecimalText(noisy, n), text);
}

void TestDecimalText::bcdRejectsSixteenDigits_data()
{
    QTest::addColumn<QString>("digits");
    QTest::newRow("16 digits") << "1000000000000000";
    QTest::newRow("18 digits") << "999999999999999999";
}

void TestDecimalText::bcdRejectsSixteenDigits()
{
    QFETCH(QString, digits);
    try {
        BcdToDecimalText(Packed(digits), 15);
        QFAIL("no error raised");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("error!"));
    }
}

void TestDecimalText::copyTail_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("tail");

    QTest::newRow("from the start") << "abc" << 1 << "abc";
    QTest::newRow("inside") << "abc" << 2 << "bc";
    QTest::newRow("last character") << "abc" << 3 << "c";
    QTest::newRow("just past the end") << "abc" << 4 << "";
    QTest::newRow("far past the end") << "abc" << 100 << "";
    QTest::newRow("position 0 counts as 1") << "abc" << 0 << "abc";
    QTest::newRow("negative position") << "abc" << -5 << "abc";
    QTest::newRow("empty text") << "" << 1 << "";
}

void TestDecimalText::copyTail()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, tail);
    QCOMPARE(CopyTail(text, position), tail);
}

QTEST_GUILESS_MAIN(TestDecimalText)
#include "test_decimal_text.moc"
