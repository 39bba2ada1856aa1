// SPDX-License-Identifier: GPL-3.0-or-later
// The centre place of the balloons: where an invisible 314 x 96 window centred at start would lie.
#pragma once

#include <QSize>

// Rather than a transparent window that nobody sees, the anchor keeps the point
// such a window would have been placed at; it never moves afterwards.
class TForm2 {
public:
    // Centred on a screen of the given size at creation.
    explicit TForm2(const QSize &screenSize);

    int Left() const { return m_left; }
    int Top() const { return m_top; }

    static constexpr int ClientWidth = 314;
    static constexpr int ClientHeight = 96;

private:
    int m_left;
    int m_top;
};
