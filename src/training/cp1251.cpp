// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251 to text through a fixed table, the same on every platform (no converter library needed).
#include "training/cp1251.h"

#include <array>

namespace {

// Bytes 0x80 to 0xBF; from 0xC0 on the code page runs А to я in order (U+0410 to U+044F).
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

constexpr std::array<char16_t, 256> MakeTable()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 0x80; ++byte)
        table[byte] = char16_t(byte);
    for (int byte = 0x80; byte < 0xC0; ++byte)
        table[byte] = kUpperHalf[byte - 0x80];
    for (int byte = 0xC0; byte < 0x100; ++byte)
        table[byte] = char16_t(0x0410 + (byte - 0xC0));
    return table;
}

constexpr std::array<char16_t, 256> kTable = MakeTable();

} // namespace

QString FromCp1251(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes)
        *out++ = kTable[static_cast<unsigned char>(c)];
    return text;
}

QByteArray ToCp1251(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        char byte = '?';
        for (int candidate = 0; candidate < 256; ++candidate) {
            if (kTable[candidate] == c.unicode()) {
                byte = static_cast<char>(candidate);
                break;
            }
        }
        *out++ = byte;
    }
    return bytes;
}
