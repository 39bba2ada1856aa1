// SPDX-License-Identifier: GPL-3.0-or-later
// The centre place of the balloons: where an invisible 314 x 96 window centred at start would lie.
#include "presentation/anchor_window.h"

#include <algorithm>

namespace {
int CentredEdge(int screen, int window)
{
    const int free = screen - window;
    // Halved and rounded down, never off the screen's near edge.
    const int half = free >= 0 ? free / 2 : (free - 1) / 2;
    return std::max(half, 0);
}
} // namespace

TForm2::TForm2(const QSize &screenSize)
    : m_left(CentredEdge(screenSize.width(), ClientWidth)), m_top(CentredEdge(screenSize.height(), ClientHeight))
{
}
