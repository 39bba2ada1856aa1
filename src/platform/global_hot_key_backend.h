// SPDX-License-Identifier: GPL-3.0-or-later
// The platform side of the system-wide hot key: registering one key combination for the whole desktop.
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class GlobalHotKeyBackend
{
public:
    virtual ~GlobalHotKeyBackend() = default;

    /// Takes the key with this Windows virtual-key code (1 to 255), pressed together with
    /// exactly the given modifiers, away from every other program (whatever the state of
    /// Num Lock and Caps Lock), so that each press reaches the press callback instead. A
    /// combination registered before is withdrawn first. Returns false when the system
    /// refused the combination, wholly or in part, or the keyboard has no such key; the
    /// caller reports nothing, the presses simply do not arrive.
    virtual bool Register(quint8 virtualKey, bool shift, bool ctrl, bool alt) = 0;

    /// Gives the registered combination back to the system; does nothing when none is registered.
    virtual void Unregister() = 0;
};

/// Makes the backend for the platform the program runs on. onPress is called on the
/// user-interface thread, once for each press of the registered combination. Where the
/// platform offers no system-wide keys (no window system, the offscreen platform) the
/// backend registers nothing and onPress is never called.
std::unique_ptr<GlobalHotKeyBackend> CreateGlobalHotKeyBackend(std::function<void()> onPress);

/// A backend that registers nothing, for platforms without system-wide keys.
std::unique_ptr<GlobalHotKeyBackend> CreateInertGlobalHotKeyBackend();
