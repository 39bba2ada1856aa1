// SPDX-License-Identifier: GPL-3.0-or-later
// The system-wide hot key component: turns the shortcut value into a registration and presses into KeyDown.
#include "components/global_hot_key.h"

#include "settings/key_table.h"

GlobalHotKey::GlobalHotKey(QObject *parent)
    : GlobalHotKey(GlobalHotKeyBackendFactory(&CreateGlobalHotKeyBackend), parent)
{
}

GlobalHotKey::GlobalHotKey(const GlobalHotKeyBackendFactory &factory, QObject *parent)
    : QObject(parent), m_backend(factory([this] { OnBackendPress(); }))
{
    if (!m_backend)
        m_backend = CreateInertGlobalHotKeyBackend();
}

GlobalHotKey::~GlobalHotKey()
{
    if (m_active)
        m_backend->Unregister();
}

void GlobalHotKey::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        m_backend->Unregister();
        return;
    }
    // A value without a key registers nothing.
    const quint8 virtualKey = quint8(m_hotKey & 0xff);
    if (virtualKey != 0)
        m_backend->Register(virtualKey, m_hotKey & scShift, m_hotKey & scCtrl, m_hotKey & scAlt);
}

void GlobalHotKey::OnBackendPress()
{
    // The backend sees the press inside the platform's event dispatch; the handlers may open
    // message boxes, so they run from the event loop like any click. A press already queued
    // when the key is withdrawn is dropped.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_active)
                Q_EMIT KeyDown();
        },
        Qt::QueuedConnection);
}
