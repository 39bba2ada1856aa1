// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the key-combination text: any text read gives a code whose text reads back to it.
#include "fuzz_check.h"
#include "settings/key_table.h"
#include "settings/shortcut_text.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr quint16 kModifiers = scShift | scCtrl | scAlt;

// A code's text, read back, is the same combination written the same way.
void CheckCodeText(quint16 code)
{
    const QString text = ShortCutToText(code);
    if (text.isEmpty())
        return;
    const quint16 back = TextToShortCut(text);
    FUZZ_CHECK((back & kModifiers) == (code & kModifiers), text);
    FUZZ_CHECK(ShortCutToText(back) == text, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The settings file holds the text; any bytes may stand there.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const quint16 code = TextToShortCut(text);
    if (code != 0) {
        FUZZ_CHECK((code & ~(kModifiers | 0xFF)) == 0, text);
        const QString written = ShortCutToText(code);
        FUZZ_CHECK(!written.isEmpty(), text);
        FUZZ_CHECK(TextToShortCut(written) == code, text + QStringLiteral(" -> ") + written);
        FUZZ_CHECK(ShortCutToText(TextToShortCut(written)) == written, written);
    }

    // The first two bytes as a code, whatever stands in its unused bits.
    if (size >= 2) {
        quint16 raw = 0;
        std::memcpy(&raw, data, 2);
        CheckCodeText(raw);
    }
    return 0;
}
