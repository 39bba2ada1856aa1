// SPDX-License-Identifier: GPL-3.0-or-later
// The system-wide hot key on X11: a passive key grab on the root window, seen through Qt's native event filter.
#include "platform/global_hot_key_backend.h"

#include "settings/key_table.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QList>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace {

constexpr xcb_keysym_t kNumLockKeysym = 0xff7f;
constexpr xcb_keysym_t kAltLeftKeysym = 0xffe9;
constexpr xcb_keysym_t kAltRightKeysym = 0xffea;

// Every keycode that produces keysym in the current keyboard mapping.
QList<xcb_keycode_t> KeycodesOf(xcb_key_symbols_t *symbols, xcb_keysym_t keysym)
{
    QList<xcb_keycode_t> codes;
    xcb_keycode_t *found = xcb_key_symbols_get_keycode(symbols, keysym);
    if (!found)
        return codes;
    for (xcb_keycode_t *code = found; *code != XCB_NO_SYMBOL; ++code) {
        if (!codes.contains(*code))
            codes.append(*code);
    }
    std::free(found);
    return codes;
}

// The modifier bit that one of keysyms is bound to, or fallback when the server's
// modifier mapping binds none of them (Num Lock and Alt are usually Mod2 and Mod1,
// but the learner's keyboard setup may move them).
quint16 ModifierMaskOf(xcb_connection_t *connection, xcb_key_symbols_t *symbols,
                       std::initializer_list<xcb_keysym_t> keysyms, quint16 fallback)
{
    QList<xcb_keycode_t> wanted;
    for (xcb_keysym_t keysym : keysyms)
        wanted += KeycodesOf(symbols, keysym);
    if (wanted.isEmpty())
        return fallback;

    xcb_get_modifier_mapping_reply_t *reply = xcb_get_modifier_mapping_reply(
        connection, xcb_get_modifier_mapping(connection), nullptr);
    if (!reply)
        return fallback;
    quint16 mask = 0;
    const xcb_keycode_t *table = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = table[modifier * perModifier + i];
            if (code != 0 && wanted.contains(code)) {
                mask = quint16(1u << modifier);
                break;
            }
        }
    }
    std::free(reply);
    return mask ? mask : fallback;
}

class X11GlobalHotKeyBackend final : public GlobalHotKeyBackend, public QAbstractNativeEventFilter
{
public:
    X11GlobalHotKeyBackend(xcb_connection_t *connection, std::function<void()> onPress)
        : m_connection(connection), m_onPress(std::move(onPress))
    {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (; it.rem; xcb_screen_next(&it))
            m_roots.append(it.data->root);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11GlobalHotKeyBackend() override
    {
        Unregister();
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool Register(quint8 virtualKey, bool shift, bool ctrl, bool alt) override
    {
        Unregister();
        const xcb_keysym_t keysym = KeysymFromVirtualKey(virtualKey);
        if (keysym == 0)
            return false;
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        if (!symbols)
            return false;
        m_keycodes = KeycodesOf(symbols, keysym);
        const quint16 numLock = ModifierMaskOf(m_connection, symbols, {kNumLockKeysym}, XCB_MOD_MASK_2);
        const quint16 altMask = ModifierMaskOf(m_connection, symbols, {kAltLeftKeysym, kAltRightKeysym},
                                               XCB_MOD_MASK_1);
        xcb_key_symbols_free(symbols);
        if (m_keycodes.isEmpty())
            return false;

        m_modifiers = (shift ? XCB_MOD_MASK_SHIFT : 0) | (ctrl ? XCB_MOD_MASK_CONTROL : 0) | (alt ? altMask : 0);
        m_ignored = quint16(XCB_MOD_MASK_LOCK | numLock);

        // The grab must hold whatever Num Lock and Caps Lock say, and X matches a grab's
        // modifiers exactly: so one grab for each combination of the two lock states.
        const quint16 lockVariants[] = {0, XCB_MOD_MASK_LOCK, numLock, quint16(XCB_MOD_MASK_LOCK | numLock)};
        QList<xcb_void_cookie_t> cookies;
        for (xcb_window_t root : std::as_const(m_roots)) {
            for (xcb_keycode_t code : std::as_const(m_keycodes)) {
                for (quint16 lock : lockVariants) {
                    const Grab grab{root, code, quint16(m_modifiers | lock)};
                    if (m_grabs.contains(grab))
                        continue;  // Num Lock unbound: its variants coincide with the plain ones
                    m_grabs.append(grab);
                    cookies.append(xcb_grab_key_checked(m_connection, 0, grab.root, grab.modifiers, grab.keycode,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
                }
            }
        }
        // Checked requests keep a refusal (BadAccess when another client holds the
        // combination) away from Qt's error handler, which would print it.
        bool allGranted = true;
        for (xcb_void_cookie_t cookie : std::as_const(cookies)) {
            if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
                allGranted = false;
                std::free(error);
            }
        }
        return allGranted;
    }

    void Unregister() override
    {
        if (m_grabs.isEmpty())
            return;
        for (const Grab &grab : std::as_const(m_grabs))
            xcb_ungrab_key(m_connection, grab.keycode, grab.root, grab.modifiers);
        xcb_flush(m_connection);
        m_grabs.clear();
        m_keycodes.clear();
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (m_grabs.isEmpty() || eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // Press and release events share one layout.
        const auto *key = static_cast<const xcb_key_press_event_t *>(message);
        if (!m_roots.contains(key->event) || !m_keycodes.contains(key->detail))
            return false;
        if ((key->state & 0xff & ~m_ignored) != m_modifiers)
            return false;
        if (type == XCB_KEY_PRESS && m_onPress)
            m_onPress();
        return true;
    }

private:
    struct Grab
    {
        xcb_window_t root;
        xcb_keycode_t keycode;
        quint16 modifiers;
        bool operator==(const Grab &) const = default;
    };

    xcb_connection_t *m_connection;
    std::function<void()> m_onPress;
    QList<xcb_window_t> m_roots;
    QList<xcb_keycode_t> m_keycodes;
    QList<Grab> m_grabs;
    quint16 m_modifiers = 0;
    quint16 m_ignored = 0;
};

} // namespace

std::unique_ptr<GlobalHotKeyBackend> CreateGlobalHotKeyBackend(std::function<void()> onPress)
{
    // Only the xcb platform has an X connection; under the offscreen platform (tests) or
    // another windowing system there is nothing to grab from.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return CreateInertGlobalHotKeyBackend();
    return std::make_unique<X11GlobalHotKeyBackend>(connection, std::move(onPress));
}
