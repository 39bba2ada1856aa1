// SPDX-License-Identifier: GPL-3.0-or-later
// The balloon hint: a component that shows one rounded, focus-less text window at a time beside a point.
#pragma once

#include "components/balloon_placement.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPainter;
class QWindow;
class BalloonWindow;

class Balloon : public QObject {
    Q_OBJECT
public:
    explicit Balloon(QObject *parent = nullptr);
    // Takes an open balloon away silently: at that point its listeners may be gone already.
    ~Balloon() override;

    // Look and place; they take effect at the next Show.
    QFont Font() const { return m_font; }
    void SetFont(const QFont &font) { m_font = font; }
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor &color) { m_fontColor = color; }
    QColor Color() const { return m_color; } // the fill
    void SetColor(const QColor &color) { m_color = color; }
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor &color) { m_borderColor = color; }
    // The sunken shade drawn one pixel right of and below the text, under it.
    QColor LightColor() const { return m_lightColor; }
    void SetLightColor(const QColor &color) { m_lightColor = color; }
    int ShadowDepth() const { return m_shadowDepth; }
    void SetShadowDepth(int depth) { m_shadowDepth = qMax(0, depth); }
    HintPosition Position() const { return m_position; }
    void SetPosition(HintPosition position) { m_position = position; }

    // Closes the open balloon first (with its close event), then opens one showing `text`
    // beside the screen point (x, y) on the primary screen.
    void Show(const QString &text, int x, int y);
    // Closes the open balloon with its close event; nothing at all when none is open.
    void Hide();
    bool IsOpen() const { return m_window != nullptr; }
    // The open balloon's window, or null.
    QWidget *Window() const;

    // Closes every open balloon of the program, the one shown last first, each with its event.
    static void CloseAll();
    // Whether `window` is an open balloon's window; balloons never count as the program's
    // own active windows.
    static bool IsBalloonWindow(const QWindow *window);

    static inline const QColor kShadowColor{160, 160, 164};

Q_SIGNALS:
    // Emitted once for each balloon that closes, inside the call that closes it.
    void CloseHintWindow();

private:
    friend class BalloonWindow;
    void CloseOpen();
    // Makes the window the next showing will use, native window and all, so that a showing
    // costs no window creation; each showing still gets a window of its own.
    void PrepareSpare();
    // A click or wheel turn on any open balloon reaches the balloon shown last.
    static void CloseShownLast();

    QFont m_font;
    QColor m_fontColor{Qt::white};
    QColor m_color{128, 0, 0};
    QColor m_borderColor{Qt::white};
    QColor m_lightColor{Qt::black};
    int m_shadowDepth = 0;
    HintPosition m_position = hpAboveLeft;
    BalloonWindow *m_window = nullptr;
    BalloonWindow *m_spare = nullptr; // hidden, never shown yet
};

// The window of one open balloon. It never takes the focus and never activates the program.
class BalloonWindow : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QFont font;
        QColor fontColor, color, borderColor, lightColor;
        int shadowDepth = 0;
    };
    explicit BalloonWindow(Balloon *owner);

    // What the window shows, in which look, wrapped to the screen's width; sizes and shapes it.
    void SetContent(const QString &text, const Look &look, const QRect &screen);

    // The balloon has let go of this window: it is being closed by the component.
    void Release() { m_owner = nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void PaintShape(QPainter &painter, const QColor &shadow, const QColor &pen, const QColor &fill) const;

    QString m_text;
    Look m_look;
    int m_wrapWidth = 0;
    QPointer<Balloon> m_owner;
};
