// SPDX-License-Identifier: GPL-3.0-or-later
// The balloon hint: a component that shows one rounded, focus-less text window at a time beside a point.
#include "components/balloon.h"

#include "platform/window_activation.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace {

// The open balloons in the order they were shown; the last one is the one a click reaches.
QList<Balloon *> &OpenBalloons()
{
    static QList<Balloon *> open;
    return open;
}

QRect PrimaryScreenRect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

Balloon::Balloon(QObject *parent)
    : QObject(parent)
{
    m_font.setFamily(QStringLiteral("Verdana"));
    m_font.setPixelSize(13);
}

Balloon::~Balloon()
{
    if (m_window) {
        OpenBalloons().removeAll(this);
        m_window->Release();
        delete m_window;
        m_window = nullptr;
    }
    delete m_spare;
}

QWidget *Balloon::Window() const
{
    return m_window;
}

void Balloon::Show(const QString &text, int x, int y)
{
    // A close handler may show this balloon again; still only one stays open.
    while (m_window)
        CloseOpen();

    const QRect screen = PrimaryScreenRect();
    const BalloonWindow::Look look{m_font, m_fontColor, m_color, m_borderColor, m_lightColor, m_shadowDepth};
    BalloonWindow *window = m_spare ? m_spare : new BalloonWindow(this);
    m_spare = nullptr;
    window->SetContent(text, look, screen);
    const BalloonPlace place = PlaceBalloon(window->size(), QPoint(x, y), m_position, screen, kBalloonPointGap);
    window->move(place.topLeft);
    m_window = window;
    OpenBalloons().append(this);
    window->show();
    // Made once the showing is done, while the balloon is on screen.
    QTimer::singleShot(0, this, &Balloon::PrepareSpare);
}

void Balloon::PrepareSpare()
{
    if (m_spare)
        return;
    m_spare = new BalloonWindow(this);
    m_spare->winId();
}

void Balloon::Hide()
{
    if (m_window)
        CloseOpen();
}

void Balloon::CloseOpen()
{
    BalloonWindow *window = m_window;
    if (!window)
        return;
    // Forget the window before anyone hears of the close, so the handler sees a closed balloon
    // and a second hide finds nothing to close.
    m_window = nullptr;
    OpenBalloons().removeAll(this);
    window->Release();
    window->hide();
    // The close may come from inside the window's own mouse handler.
    window->deleteLater();
    Q_EMIT CloseHintWindow();
}

void Balloon::CloseShownLast()
{
    if (!OpenBalloons().isEmpty())
        OpenBalloons().constLast()->CloseOpen();
}

void Balloon::CloseAll()
{
    // Close handlers may hide other balloons, which then fire nothing a second time; walking a
    // copy keeps a handler that shows a balloon from making this endless.
    QList<QPointer<Balloon>> open;
    for (Balloon *balloon : OpenBalloons())
        open.append(balloon);
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        if (open[i])
            open[i]->Hide();
    }
}

bool Balloon::IsBalloonWindow(const QWindow *window)
{
    if (!window)
        return false;
    for (const Balloon *balloon : OpenBalloons()) {
        if (balloon->m_window && balloon->m_window->windowHandle() == window)
            return true;
    }
    return false;
}

BalloonWindow::BalloonWindow(Balloon *owner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_owner(owner)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    KeepFromActivation(this);
}

void BalloonWindow::SetContent(const QString &text, const Look &look, const QRect &screen)
{
    m_text = BalloonShownText(text);
    m_look = look;
    m_wrapWidth = BalloonWrapWidth(screen.width(), look.shadowDepth);
    // Screen readers and the desktop tests read the balloon's text from here.
    setWindowTitle(text);
    setAccessibleName(text);

    const QFontMetrics metrics(m_look.font);
    const QRect extent = metrics.boundingRect(QRect(0, 0, m_wrapWidth, 1 << 20), BalloonTextFlags(), m_text);
    const QSize size = BalloonWindowSize(extent.size(), m_look.shadowDepth);
    setFixedSize(size);

    // The same shapes as painted, so the screen shows through the rounded corners and beside
    // the shadow at all times.
    QBitmap mask(size);
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    PaintShape(painter, Qt::color1, Qt::color1, Qt::color1);
    painter.end();
    setMask(mask);
}

void BalloonWindow::PaintShape(QPainter &painter, const QColor &shadow, const QColor &pen, const QColor &fill) const
{
    // Aliased drawing, so the painted outline and the mask cover exactly the same pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int depth = m_look.shadowDepth;
    const QRect body(0, 0, width() - depth - 1, height() - depth - 1);
    if (depth > 0) {
        painter.setPen(shadow);
        painter.setBrush(shadow);
        painter.drawRoundedRect(body.translated(depth, depth), kBalloonCornerRadius, kBalloonCornerRadius);
    }
    painter.setPen(pen);
    painter.setBrush(fill);
    painter.drawRoundedRect(body, kBalloonCornerRadius, kBalloonCornerRadius);
}

void BalloonWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintShape(painter, Balloon::kShadowColor, m_look.borderColor, m_look.color);
    painter.setFont(m_look.font);
    const QRect textRect(kBalloonMarginX, kBalloonMarginY, m_wrapWidth, 1 << 20);
    painter.setPen(m_look.lightColor);
    painter.drawText(textRect.translated(kBalloonShadeDepth, kBalloonShadeDepth), BalloonTextFlags(), m_text);
    painter.setPen(m_look.fontColor);
    painter.drawText(textRect, BalloonTextFlags(), m_text);
}

void BalloonWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_owner)
        Balloon::CloseShownLast();
}

void BalloonWindow::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (m_owner)
        Balloon::CloseShownLast();
}

void BalloonWindow::closeEvent(QCloseEvent *event)
{
    // Our own closes only hide the window; a close from elsewhere (the window system, or the
    // program closing all its windows) counts as the balloon closing by itself.
    event->accept();
    if (m_owner)
        m_owner->CloseOpen();
}
