// SPDX-License-Identifier: GPL-3.0-or-later
// The twenty built-in looks and the default look, as plain data rows.
#pragma once

#include <QColor>
#include <QtGlobal>

#include <array>
#include <string_view>

// One built-in look. The members follow the order in which a look is applied to the
// controls: swatches, user font name, family, weight, size, distance, italic, shadow.
struct StylePreset {
    enum class Family { Verdana, Tahoma, Lucida, User };
    enum class Weight { Normal, Bold };

    // Panel1..Panel8 as Windows colour values, 0x00BBGGRR.
    std::array<quint32, 8> panels;
    Family family;
    // Written into edit_font_USER before the family is selected; empty leaves the edit alone.
    std::string_view userFont;
    Weight weight;
    int size; // 10, 12 or 14
    int distance;
    bool italic;
    bool shadow;

    bool ChangesUserFont() const { return !userFont.empty(); }
};

// Row 0 is look number 1.
const std::array<StylePreset, 20> &StylePresets();

// What the default button puts back, in the order it sets it. The font name is absent:
// the default look leaves edit_font_USER alone.
struct DefaultLookRow {
    enum class Position { LT, RT, C, LB, RB };

    std::string_view testCaption;
    std::array<quint32, 8> panels;
    StylePreset::Family family;
    StylePreset::Weight weight;
    int size;
    int distance;
    bool italic;
    bool shadow;
    int pauseSeconds;    // edit_timer_Start
    int onScreenSeconds; // edit_timer_Stop
    Position position;
};

const DefaultLookRow &DefaultLook();


