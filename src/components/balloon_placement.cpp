// SPDX-License-Identifier: GPL-3.0-or-later
// Where a balloon goes beside its point, and the rules for measuring its text, as plain arithmetic.
#include "components/balloon_placement.h"

#include <Qt>

QPoint BalloonTopLeftAt(QSize size, QPoint point, HintPosition position, int gap)
{
    // The corner pixel next to the point sits `gap` away from it; the rest of the balloon
    // extends away from the point.
    const bool left = position == hpAboveLeft || position == hpBelowLeft;
    const bool above = position == hpAboveLeft || position == hpAboveRight;
    const int x = left ? point.x() - gap - (size.width() - 1) : point.x() + gap;
    const int y = above ? point.y() - gap - (size.height() - 1) : point.y() + gap;
    return {x, y};
}

bool BalloonFits(QPoint topLeft, QSize size, const QRect &screen)
{
    const QPoint bottomRight(topLeft.x() + size.width() - 1, topLeft.y() + size.height() - 1);
    return screen.contains(topLeft) && screen.contains(bottomRight);
}

BalloonPlace PlaceBalloon(QSize size, QPoint point, HintPosition position, const QRect &screen, int gap)
{
    BalloonPlace place{};
    int tried = position;
    for (int i = 0; i < 4; ++i, tried = (tried + 1) % 4) {
        place.position = static_cast<HintPosition>(tried);
        place.topLeft = BalloonTopLeftAt(size, point, place.position, gap);
        if (BalloonFits(place.topLeft, size, screen))
            break;
    }
    return place;
}

QString BalloonShownText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

int BalloonTextFlags()
{
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextWordWrap;
}

int BalloonWrapWidth(int screenWidth, int shadowDepth)
{
    const int frame = 2 * kBalloonMarginX + kBalloonShadeDepth + shadowDepth;
    return qMax(1, screenWidth - frame);
}

QSize BalloonWindowSize(QSize textExtent, int shadowDepth)
{
    const int width = textExtent.width() + 2 * kBalloonMarginX + kBalloonShadeDepth + shadowDepth;
    const int height = textExtent.height() + 2 * kBalloonMarginY + kBalloonShadeDepth + shadowDepth;
    return {width, height};
}
