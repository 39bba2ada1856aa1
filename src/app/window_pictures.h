// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the settings window: group captions, the monitor and the two bars.
#pragma once

#include <QFrame>
#include <QStringList>

// A group box drawn by us: its colour, an etched edge and small capital-letter
// caption pictures (top left, and optionally bottom left).
class CaptionGroupBox : public QFrame {
    Q_OBJECT
public:
    CaptionGroupBox(const QString &topWord, const QString &bottomWord, const QColor &color, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_top, m_bottom;
};

// A computer monitor; the position buttons lie over its corners and middle.
class MonitorPicture : public QWidget {
    Q_OBJECT
public:
    explicit MonitorPicture(QWidget *parent);
    // The screen area inside the monitor's bezel, in this widget's coordinates.
    QRect ScreenRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Two stacked bars, maroon above dark blue, with an arrow marking their distance.
class BarsPicture : public QWidget {
    Q_OBJECT
public:
    explicit BarsPicture(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Draws a word in small capitals, 9 pixels high, with its top-left corner at `at`.
void DrawCaptionWord(QPainter &painter, const QPoint &at, const QString &word);
