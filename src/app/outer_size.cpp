// SPDX-License-Identifier: GPL-3.0-or-later
// Giving a fixed-size window an outer size that includes the window manager's frame.
#include "app/outer_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

OuterSizeKeeper::OuterSizeKeeper(QWidget *window, QSize outer, bool centre)
    : QObject(window), m_window(window), m_outer(outer), m_centre(centre)
{
    window->setFixedSize(outer);
    window->installEventFilter(this);
}

void OuterSizeKeeper::CentreNow()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        m_window->move(area.x() + (area.width() - m_outer.width()) / 2,
                       area.y() + (area.height() - m_outer.height()) / 2);
    }
}

bool OuterSizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && !m_fitted && m_window->isVisible()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show
            || event->type() == QEvent::Paint || event->type() == QEvent::ActivationChange)) {
        const QRect outer = m_window->frameGeometry();
        const QRect inner = m_window->geometry();
        if (outer.size() != inner.size()) {
            m_fitted = true;
            m_window->setFixedSize(m_outer - (outer.size() - inner.size()));
            if (m_centre)
                CentreNow();
        }
    }
    return QObject::eventFilter(watched, event);
}
