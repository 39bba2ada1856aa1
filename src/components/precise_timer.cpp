// SPDX-License-Identifier: GPL-3.0-or-later
// A timer that ticks once per interval while enabled, counted to the millisecond.
#include "components/precise_timer.h"

PreciseTimer::PreciseTimer(int intervalMs, QObject *parent) : QObject(parent), m_interval(intervalMs)
{
    // Qt's default coarse timers may be 5 % off: 600 ms on a 12 s pause.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PreciseTimer::Timer);
}

void PreciseTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

void PreciseTimer::SetInterval(int intervalMs)
{
    if (intervalMs == m_interval)
        return;
    m_interval = intervalMs;
    if (!m_enabled)
        return;
    if (intervalMs > 0)
        m_timer.start(intervalMs);
    else
        m_timer.stop();
}
