// SPDX-License-Identifier: GPL-3.0-or-later
// The system-wide hot key where the platform has none: nothing is registered, no press arrives.
#include "platform/global_hot_key_backend.h"

namespace {

class InertGlobalHotKeyBackend final : public GlobalHotKeyBackend
{
public:
    bool Register(quint8, bool, bool, bool) override { return false; }
    void Unregister() override {}
};

} // namespace

std::unique_ptr<GlobalHotKeyBackend> CreateInertGlobalHotKeyBackend()
{
    return std::make_unique<InertGlobalHotKeyBackend>();
}

#ifdef QUILLORA_PLATFORM_NONE
// A build for no known window system: this is the only backend.
std::unique_ptr<GlobalHotKeyBackend> CreateGlobalHotKeyBackend(std::function<void()>)
{
    return CreateInertGlobalHotKeyBackend();
}
#endif
