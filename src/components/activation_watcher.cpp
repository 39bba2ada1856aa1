// SPDX-License-Identifier: GPL-3.0-or-later
// Closes every open balloon when the program as a whole is activated or deactivated.
#include "components/activation_watcher.h"

#include "components/balloon.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

bool CountsAsActive(const QWindow *window)
{
    return window && !Balloon::IsBalloonWindow(window);
}

} // namespace

ActivationWatcher::ActivationWatcher(QObject *parent)
    : QObject(parent)
    , m_active(CountsAsActive(QGuiApplication::focusWindow()))
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ActivationWatcher::FocusWindowChanged);
}

void ActivationWatcher::ProgramActivationChanged()
{
    Balloon::CloseAll();
}

void ActivationWatcher::FocusWindowChanged(QWindow *window)
{
    // Focus moving between two of our windows is no activation change; gaining the first
    // focused window or losing the last one is.
    const bool active = CountsAsActive(window);
    const QPointer<QWindow> last = m_lastFocused;
    if (active)
        m_lastFocused = window;
    if (active == m_active)
        return;
    m_active = active;
    // Hiding our own focused window (the manual-mode window at the start of a
    // run, the settings window at the start of a timed run) hands the focus on,
    // but the program did not lose it to anyone: the balloons just shown stay.
    if (!active && last && !last->isVisible())
        return;
    ProgramActivationChanged();
}
