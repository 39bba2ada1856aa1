// SPDX-License-Identifier: GPL-3.0-or-later
// The system-wide hot key component: one key combination that raises KeyDown from anywhere on the desktop.
#pragma once

#include "platform/global_hot_key_backend.h"

#include <QObject>

#include <functional>
#include <memory>

/// Makes the backend a GlobalHotKey registers through, given the callback for its presses.
using GlobalHotKeyBackendFactory =
    std::function<std::unique_ptr<GlobalHotKeyBackend>(std::function<void()> onPress)>;

class GlobalHotKey : public QObject
{
    Q_OBJECT

public:
    /// Registers through the platform's backend.
    explicit GlobalHotKey(QObject *parent = nullptr);
    /// Registers through the backend that factory makes (tests put a fake one here).
    explicit GlobalHotKey(const GlobalHotKeyBackendFactory &factory, QObject *parent = nullptr);
    ~GlobalHotKey() override;

    /// The combination as a shortcut value: key code in the low byte, scShift/scCtrl/scAlt above.
    quint16 HotKey() const { return m_hotKey; }
    /// Takes effect at the next activation; a registered combination stays as it is until then.
    void setHotKey(quint16 hotKey) { m_hotKey = hotKey; }

    bool Active() const { return m_active; }
    /// True registers HotKey() with the system, false withdraws it. A combination the system
    /// refuses, or the empty one, leaves the component active with no presses arriving.
    void setActive(bool active);

Q_SIGNALS:
    /// A press of the registered combination, delivered from the event loop.
    void KeyDown();

private:
    void OnBackendPress();

    std::unique_ptr<GlobalHotKeyBackend> m_backend;
    quint16 m_hotKey = 32849;  // Alt+Q
    bool m_active = false;
};
