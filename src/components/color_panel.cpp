// SPDX-License-Identifier: GPL-3.0-or-later
// A colour swatch: a small bordered panel whose colour is a setting, clickable.
#include "components/color_panel.h"

#include "settings/value_kinds.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ColorPanel::ColorPanel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(29, 29);
}

void ColorPanel::SetColor(quint32 value)
{
    // The whole value is kept: a system colour or "clNone" read from the settings
    // file is written back by its name.
    m_color = value;
    update();
}

void ColorPanel::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColorFromWinColor(m_color));
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
            painter.drawRect(rect().adjusted(3, 3, -4, -4));
        }
    }
    QFrame::paintEvent(event);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Click();
}

void ColorPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Q_EMIT Click();
    else
        QFrame::keyPressEvent(event);
}
