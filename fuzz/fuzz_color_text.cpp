// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the colour text: a text reads as a colour that writes and reads back the same, or fails with its message.
#include "fuzz_check.h"
#include "settings/value_kinds.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstring>

namespace {

// Written as a name or as "$" and eight upper-case hex digits, and read back
// to the same value.
void CheckColor(WinColor color)
{
    const QString text = ColorToText(color);
    static const QRegularExpression form(QStringLiteral("^(cl[A-Za-z0-9]+|\\$[0-9A-F]{8})$"));
    FUZZ_CHECK(form.match(text).hasMatch(), text);
    FUZZ_CHECK(text.startsWith(u'$') == ColorName(color).isEmpty(), text);
    WinColor back = 0;
    try {
        back = TextToColor(text);
    } catch (const ConvertError &) {
        FUZZ_CHECK(false, text);
    }
    FUZZ_CHECK(back == color, text);
    FUZZ_CHECK(ColorToText(back) == text, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        CheckColor(TextToColor(text));
    } catch (const ConvertError &error) {
        FUZZ_CHECK(error.message() == QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value."),
                   error.message());
        // what() stops at a NUL, like any C string.
        FUZZ_CHECK(std::strcmp(error.what(), error.message().toStdString().c_str()) == 0, error.message());
    }

    // The first four bytes as a stored value, named colours and system
    // colours included when the fuzzer finds them.
    if (size >= 4) {
        WinColor raw = 0;
        std::memcpy(&raw, data, 4);
        CheckColor(raw);
    }
    return 0;
}
