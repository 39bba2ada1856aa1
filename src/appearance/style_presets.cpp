// SPDX-License-Identifier: GPL-3.0-or-later
// The data of the twenty built-in looks and of the default look.
#include "appearance/style_presets.h"

namespace {

using F = StylePreset::Family;
using W = StylePreset::Weight;
constexpr bool On = true;
constexpr bool Off = false;
constexpr std::string_view Unchanged{};

// Named Windows colours, 0x00BBGGRR.
constexpr quint32 clBlack = 0x00000000;
constexpr quint32 clMaroon = 0x00000080;
constexpr quint32 clOlive = 0x00008080;
constexpr quint32 clNavy = 0x00800000;
constexpr quint32 clTeal = 0x00808000;
constexpr quint32 clWhite = 0x00FFFFFF;

// Each look is two lines: the eight swatches (English text, fill, shade, border, then the
// same four for Russian), then family, user font, weight, size, distance, italic, shadow.
constexpr std::array<StylePreset, 20> Presets{{
    /* 1 */ {{0x000202D7, 0x00F0F0F0, 0x00F0F0F0, 0x00696969, 0x00333333, 0x00F0F0F0, 0x00F0F0F0, 0x00696969},
             F::Verdana, Unchanged, W::Bold, 14, 33, Off, Off},
    /* 2 */ {{clBlack, 0x0060A4F4, 0x0060A4F4, 0x004C4C4C, clBlack, 0x00D0C299, 0x00D0C299, 0x004C4C4C},
             F::Verdana, Unchanged, W::Bold, 10, 26, Off, On},
    /* 3 */ {{0x00F1F1F1, 0x004C4C4C, clBlack, 0x00A6A6A6, 0x00F1F1F1, 0x004C4C4C, clBlack, 0x00A6A6A6},
             F::Verdana, Unchanged, W::Normal, 10, 26, Off, On},
    /* 4 */ {{clWhite, clMaroon, clBlack, 0x00F3F3F3, clWhite, 0x00644D36, clBlack, 0x00F3F3F3},
             F::User, "Consolas", W::Normal, 14, 30, On, Off},
    /* 5 */ {{clWhite, clOlive, clOlive, clWhite, clOlive, clWhite, clWhite, clOlive},
             F::Tahoma, Unchanged, W::Bold, 14, 33, Off, Off},
    /* 6 */ {{0x00FBD0FB, 0x00804000, clBlack, 0x00804000, 0x00D1FCA7, 0x00804000, clBlack, 0x00804000},
             F::Lucida, Unchanged, W::Normal, 12, 24, Off, Off},
    /* 7 */ {{0x0064640F, 0x00CCFFCC, 0x00CCFFCC, clTeal, 0x00CCFFCC, clTeal, clTeal, 0x00CCFFCC},
             F::Verdana, Unchanged, W::Bold, 10, 23, Off, Off},
    /* 8 */ {{0x00F0F0F0, 0x002D2D2D, 0x002D2D2D, 0x002D2D2D, 0x00F0F0F0, 0x002D2D2D, 0x002D2D2D, 0x002D2D2D},
             F::User, "Consolas", W::Normal, 14, 26, On, Off},
    /* 9 */ {{0x00E1FFFF, 0x00544E43, clBlack, 0x00E1FFFF, 0x00E1FFFF, 0x00544E43, clBlack, 0x00E1FFFF},
             F::Verdana, Unchanged, W::Bold, 12, 26, On, On},
    /* 10 */ {{0x00000055, 0x00ADDEFF, 0x00ADDEFF, 0x00ADDEFF, 0x00000055, 0x00ADDEFF, 0x00ADDEFF, 0x00ADDEFF},
              F::Verdana, Unchanged, W::Bold, 14, 28, Off, Off},
    /* 11 */ {{clBlack, 0x00F3F3F3, 0x00DADADA, clBlack, clBlack, 0x00F3F3F3, 0x00DADADA, clBlack},
              F::Verdana, Unchanged, W::Bold, 10, 27, On, On},
    /* 12 */ {{0x00D8FAFA, clBlack, 0x004E4E4E, 0x00BBBBBB, clBlack, 0x00ADDEFF, 0x00BBBBBB, clBlack},
              F::Tahoma, Unchanged, W::Normal, 12, 27, On, Off},
    /* 13 */ {{clBlack, 0x00E0D7B6, 0x00C6B582, 0x00C6B582, clBlack, 0x00E0D7B6, 0x00C6B582, 0x00C6B582},
              F::Verdana, Unchanged, W::Normal, 12, 31, Off, Off},
    /* 14 */ {{clMaroon, 0x00E1FFFF, 0x00F9F1E8, 0x00A3763F, 0x00663300, 0x00E1FFFF, clWhite, 0x00A3763F},
              F::User, "Courier New", W::Bold, 14, 35, Off, On},
    /* 15 */ {{0x00F0F0F0, 0x005C5C5C, clBlack, 0x00D6D6D6, 0x00F0F0F0, 0x009F4A74, clBlack, 0x00E4E4E4},
              F::User, "Courier New", W::Bold, 12, 32, On, On},
    /* 16 */ {{0x0091BCE6, 0x00242479, 0x00242479, 0x00242479, 0x0091BCE6, 0x00242479, 0x00242479, 0x00242479},
              F::Verdana, Unchanged, W::Bold, 14, 28, Off, Off},
    /* 17 */ {{0x001741C1, 0x00F0F0F0, 0x00F0F0F0, clWhite, 0x00646439, 0x00F0F0F0, 0x00F0F0F0, clWhite},
              F::Tahoma, Unchanged, W::Bold, 14, 38, Off, On},
    /* 18 */ {{clNavy, 0x00F9F1E9, 0x0099CCFF, clNavy, clNavy, clWhite, 0x0099CCFF, clNavy},
              F::Tahoma, Unchanged, W::Normal, 12, 31, Off, On},
    /* 19 */ {{0x000202D7, clWhite, clWhite, clWhite, clNavy, clWhite, clWhite, clWhite},
              F::Tahoma, Unchanged, W::Bold, 14, 28, On, Off},
    /* 20 */ {{0x00ADDEFF, clBlack, clBlack, 0x00ADDEFF, clBlack, 0x00ADDEFF, 0x00C9C9C9, clBlack},
              F::Verdana, Unchanged, W::Bold, 14, 33, On, On},
}};

// The same values the form gives the controls before the settings file is read.
constexpr DefaultLookRow Default{
    "T E S T",
    {clWhite, clMaroon, clBlack, clWhite, clWhite, 0x00644D36, clBlack, clWhite},
    F::Verdana,
    W::Normal,
    10,
    26,
    Off,
    Off,
    12,
    8,
    DefaultLookRow::Position::C,
};

} // namespace

const std::array<StylePreset, 20> &StylePresets()
{
    return Presets;
}

const DefaultLookRow &DefaultLook()
{
    return Default;
}
