// SPDX-License-Identifier: GPL-3.0-or-later
// Text forms of the setting kinds stored in the settings file: boolean, number and colour.
#include "settings/value_kinds.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

ConvertError::ConvertError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

namespace {

struct NamedColor {
    const char *name;
    WinColor value;
};

constexpr NamedColor kColorNames[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue}, {"clCream", clCream},
    {"clMedGray", clMedGray}, {"clDefault", clDefault}, {"clNone", clNone},
    {"clScrollBar", clSystemColor | 0}, {"clBackground", clSystemColor | 1},
    {"clActiveCaption", clSystemColor | 2}, {"clInactiveCaption", clSystemColor | 3},
    {"clMenu", clSystemColor | 4}, {"clWindow", clSystemColor | 5},
    {"clWindowFrame", clSystemColor | 6}, {"clMenuText", clSystemColor | 7},
    {"clWindowText", clSystemColor | 8}, {"clCaptionText", clSystemColor | 9},
    {"clActiveBorder", clSystemColor | 10}, {"clInactiveBorder", clSystemColor | 11},
    {"clAppWorkSpace", clSystemColor | 12}, {"clHighlight", clSystemColor | 13},
    {"clHighlightText", clSystemColor | 14}, {"clBtnFace", clSystemColor | 15},
    {"clBtnShadow", clSystemColor | 16}, {"clGrayText", clSystemColor | 17},
    {"clBtnText", clSystemColor | 18}, {"clInactiveCaptionText", clSystemColor | 19},
    {"clBtnHighlight", clSystemColor | 20}, {"cl3DDkShadow", clSystemColor | 21},
    {"cl3DLight", clSystemColor | 22}, {"clInfoText", clSystemColor | 23},
    {"clInfoBk", clSystemColor | 24}, {"clHotLight", clSystemColor | 26},
    {"clGradientActiveCaption", clSystemColor | 27},
    {"clGradientInactiveCaption", clSystemColor | 28},
    {"clMenuHighlight", clSystemColor | 29}, {"clMenuBar", clSystemColor | 30},
};
static_assert(std::size(kColorNames) == 52);

// The usual system colours of a Windows desktop, as 0xRRGGBB, by index.
constexpr QRgb kSystemColors[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A signed 32-bit integer: decimal digits, or hexadecimal after "$" (and
// after "0x" when allowed), with an optional sign. Hexadecimal runs up to
// eight digits and wraps into the negative half, as colour values need.
std::optional<qint32> ParseInteger(QStringView text, bool allowZeroX)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    bool hex = false;
    if (text.startsWith(u'$')) {
        hex = true;
        text = text.mid(1);
    } else if (allowZeroX && (text.startsWith(u"0x") || text.startsWith(u"0X"))) {
        hex = true;
        text = text.mid(2);
    }
    if (text.isEmpty())
        return std::nullopt;

    quint64 magnitude = 0;
    for (QChar c : text) {
        const int digit = hex ? HexDigit(c) : (c >= u'0' && c <= u'9' ? c.unicode() - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * (hex ? 16 : 10) + quint64(digit);
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (hex) {
        const quint32 bits = quint32(magnitude);
        return negative ? qint32(0u - bits) : qint32(bits);
    }
    if (negative) {
        if (magnitude > 0x80000000ull)
            return std::nullopt;
        return qint32(-qint64(magnitude));
    }
    if (magnitude > 0x7FFFFFFFull)
        return std::nullopt;
    return qint32(magnitude);
}

QString NotValidFloat(const QString &text)
{
    return QStringLiteral("'%1' is not a valid floating point value.").arg(text);
}

QString NotValidInteger(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value.").arg(text);
}

} // namespace

QString BoolToText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool TextToBool(const QString &text, bool defaultValue)
{
    const std::optional<qint32> number = ParseInteger(text, true);
    return number ? *number != 0 : defaultValue;
}

QString NumberToText(int value)
{
    return QString::number(value);
}

double TextToNumber(const QString &text)
{
    // Settings files travel between systems, so a point is taken as well as
    // the system's own decimal separator.
    QString separators = QStringLiteral(".");
    const QString systemPoint = QLocale::system().decimalPoint();
    if (systemPoint.size() == 1 && systemPoint != separators)
        separators += systemPoint;
    const QString point = QLatin1Char('[') + QRegularExpression::escape(separators) + QLatin1Char(']');
    const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]+(?:%1[0-9]*)?|%1[0-9]+)(?:[eE][+-]?[0-9]+)?$").arg(point));
    QString plain = text.trimmed();
    if (!number.match(plain).hasMatch())
        throw ConvertError(NotValidFloat(text));
    if (separators.size() > 1)
        plain.replace(separators.at(1), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    // Only exponents out of range fail here: an overflow comes back as an
    // infinity, which the spin box clamps, and an underflow as zero.
    return ok || std::isinf(value) ? value : 0.0;
}

int SpinValueFromNumber(double value, int minimum, int maximum)
{
    if (std::isnan(value))
        return minimum;
    const double clamped = std::clamp(value, double(minimum), double(maximum));
    return int(std::nearbyint(clamped)); // the default rounding mode sends halves to even
}

QString ColorName(WinColor color)
{
    for (const NamedColor &entry : kColorNames)
        if (entry.value == color)
            return QString::fromLatin1(entry.name);
    return {};
}

QString ColorToText(WinColor color)
{
    const QString name = ColorName(color);
    if (!name.isEmpty())
        return name;
    return QLatin1Char('$') + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

WinColor TextToColor(const QString &text)
{
    for (const NamedColor &entry : kColorNames)
        if (text.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.value;
    const std::optional<qint32> number = ParseInteger(text, false);
    if (!number)
        throw ConvertError(NotValidInteger(text));
    return WinColor(*number);
}

QColor QColorFromWinColor(WinColor color)
{
    if (color == clDefault)
        return {};
    if (color == clNone)
        return QColor(Qt::transparent);
    if ((color & 0xFF000000u) == clSystemColor) {
        const quint32 index = color & 0x00FFFFFFu;
        const QRgb rgb = index < std::size(kSystemColors) ? kSystemColors[index] : 0x000000;
        return QColor::fromRgb(rgb);
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

WinColor WinColorFromQColor(const QColor &color)
{
    if (!color.isValid())
        return clDefault;
    if (color.alpha() == 0)
        return clNone;
    const QRgb rgb = color.rgb();
    return WinColor(qRed(rgb)) | (WinColor(qGreen(rgb)) << 8) | (WinColor(qBlue(rgb)) << 16);
}
