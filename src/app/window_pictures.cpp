// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the settings window: group captions, the monitor and the two bars.
#include "app/window_pictures.h"

#include <QPainter>
#include <QPainterPath>

void DrawCaptionWord(QPainter &painter, const QPoint &at, const QString &word)
{
    if (word.isEmpty())
        return;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    painter.save();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect box(at, QSize(metrics.horizontalAdvance(word) + 6, 9));
    painter.fillRect(box, QColor(0x80, 0x00, 0x00));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, word.toUpper());
    painter.restore();
}

CaptionGroupBox::CaptionGroupBox(const QString &topWord, const QString &bottomWord, const QColor &color, QWidget *parent)
    : QFrame(parent), m_top(topWord), m_bottom(bottomWord)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void CaptionGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Window).darker(135));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Window).lighter(125));
    painter.drawRect(r.adjusted(1, 1, 0, 0));
    DrawCaptionWord(painter, QPoint(1, 1), m_top);
    DrawCaptionWord(painter, QPoint(1, height() - 10), m_bottom);
}

MonitorPicture::MonitorPicture(QWidget *parent) : QWidget(parent) {}

QRect MonitorPicture::ScreenRect() const
{
    return QRect(8, 8, width() - 16, height() - 38);
}

void MonitorPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bezel(0.5, 0.5, width() - 1.0, height() - 28.0);
    painter.setPen(QPen(QColor(40, 40, 48), 1));
    painter.setBrush(QColor(70, 72, 84));
    painter.drawRoundedRect(bezel, 6, 6);
    QLinearGradient glass(ScreenRect().topLeft(), ScreenRect().bottomRight());
    glass.setColorAt(0, QColor(120, 160, 210));
    glass.setColorAt(1, QColor(40, 70, 120));
    painter.setBrush(glass);
    painter.setPen(QColor(20, 20, 30));
    painter.drawRect(ScreenRect());
    // The stand.
    const qreal mid = width() / 2.0;
    QPainterPath stand;
    stand.moveTo(mid - 14, bezel.bottom());
    stand.lineTo(mid + 14, bezel.bottom());
    stand.lineTo(mid + 20, height() - 8.0);
    stand.lineTo(mid - 20, height() - 8.0);
    stand.closeSubpath();
    painter.setBrush(QColor(70, 72, 84));
    painter.setPen(QColor(40, 40, 48));
    painter.drawPath(stand);
    painter.drawRoundedRect(QRectF(mid - 40, height() - 9.0, 80, 8), 3, 3);
}

BarsPicture::BarsPicture(QWidget *parent) : QWidget(parent) {}

void BarsPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int barWidth = width() - 24;
    const int barHeight = (height() - 4) / 2 - 2;
    painter.fillRect(QRect(0, 2, barWidth, barHeight), QColor(0x80, 0x00, 0x00));
    painter.fillRect(QRect(0, 2 + barHeight + 4, barWidth, barHeight), QColor(0x00, 0x00, 0x80));
    // The height arrow: from the top of the upper bar to the top of the lower one.
    const int x = barWidth + 11;
    const int top = 2, bottom = 2 + barHeight + 4;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(x, top, x, bottom);
    painter.drawLine(x - 4, top + 4, x, top);
    painter.drawLine(x + 4, top + 4, x, top);
    painter.drawLine(x - 4, bottom - 4, x, bottom);
    painter.drawLine(x + 4, bottom - 4, x, bottom);
    painter.drawLine(barWidth + 2, top, x + 6, top);
    painter.drawLine(barWidth + 2, bottom, x + 6, bottom);
}
