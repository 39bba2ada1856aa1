// SPDX-License-Identifier: GPL-3.0-or-later
// Where a balloon goes beside its point, and the rules for measuring its text, as plain arithmetic.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Which corner of the balloon lies next to its point; the order matters, the fit rule walks it.
enum HintPosition : int {
    hpAboveLeft = 0,  // bottom-right corner next to the point
    hpAboveRight = 1, // bottom-left corner
    hpBelowLeft = 2,  // top-right corner
    hpBelowRight = 3, // top-left corner
};

// Pixels between the point and the balloon's corner pixel, along each axis.
inline constexpr int kBalloonPointGap = 2;
// Room between the balloon's edge and its text: left/right and top/bottom.
inline constexpr int kBalloonMarginX = 7;
inline constexpr int kBalloonMarginY = 4;
// How far the sunken shade of the text lies right of and below the text.
inline constexpr int kBalloonShadeDepth = 1;
// Radius of the rounded corners.
inline constexpr int kBalloonCornerRadius = 5;

struct BalloonPlace {
    QPoint topLeft;
    HintPosition position; // the side actually used
};

// Top-left corner of a balloon of `size` whose corner named by `position` lies `gap` pixels
// away from `point` both across and down, on the side `position` names.
QPoint BalloonTopLeftAt(QSize size, QPoint point, HintPosition position, int gap);

// A balloon fits when its top-left and bottom-right pixels both lie on the screen.
bool BalloonFits(QPoint topLeft, QSize size, const QRect &screen);

// Tries `position`, then the following ones (wrapping after hpBelowRight), four tries in all,
// and takes the first that fits; when none fits, the last one tried.
BalloonPlace PlaceBalloon(QSize size, QPoint point, HintPosition position, const QRect &screen, int gap);

// An empty text is measured and drawn as one space, so even an empty balloon has a body.
QString BalloonShownText(const QString &text);

// Text layout flags for both measuring and drawing: tabs expanded, word wrap, and no
// mnemonics, so "&" stands for itself.
int BalloonTextFlags();

// Widest the text may be before it wraps: whatever the screen leaves beside the frame.
int BalloonWrapWidth(int screenWidth, int shadowDepth);

// The window size for a measured text: margins, the text shade and the drop shadow around it.
QSize BalloonWindowSize(QSize textExtent, int shadowDepth);
