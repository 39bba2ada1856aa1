// SPDX-License-Identifier: GPL-3.0-or-later
// A timer that ticks once per interval while enabled, counted to the millisecond.
#pragma once

#include <QObject>
#include <QTimer>

// Enabling an enabled timer changes nothing (its count goes on); disabling drops
// the count; a different interval while enabled starts the count again, the same
// interval changes nothing. Ticks are events of the user-interface thread.
class PreciseTimer : public QObject {
    Q_OBJECT
public:
    explicit PreciseTimer(int intervalMs, QObject *parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    int Interval() const { return m_interval; }
    void SetInterval(int intervalMs);
    // Milliseconds until the next tick; -1 while disabled.
    int RemainingTime() const { return m_enabled ? m_timer.remainingTime() : -1; }

Q_SIGNALS:
    void Timer();

private:
    QTimer m_timer;
    bool m_enabled = false;
    int m_interval;
};
