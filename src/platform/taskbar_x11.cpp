// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a window off the task bar on X11 through the window manager's _NET_WM_STATE hints.
#include "platform/taskbar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char kFilterName[] = "quillora-skip-taskbar";
constexpr uint32_t kNetWmStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;

xcb_atom_t InternAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

void ApplySkipHints(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t state = InternAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE || skipPager == XCB_ATOM_NONE)
        return;

    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes)
        return;
    const bool mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);

    if (!mapped) {
        // A window manager reads the initial state from the property when the window is
        // mapped. Qt merges its own states into what it finds there, so adding ours
        // beside whatever is set already survives the show that follows.
        QList<xcb_atom_t> atoms;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (reply) {
            if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
                const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
                const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
                for (int i = 0; i < count; ++i)
                    atoms.append(data[i]);
            }
            std::free(reply);
        }
        for (xcb_atom_t atom : {skipTaskbar, skipPager}) {
            if (!atoms.contains(atom))
                atoms.append(atom);
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.constData());
    } else {
        // Once mapped, the window manager owns the property: ask it by a message to the root.
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, window), nullptr);
        const xcb_window_t root = geometry ? geometry->root : it.data->root;
        std::free(geometry);

        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = state;
        message.data.data32[0] = kNetWmStateAdd;
        message.data.data32[1] = skipTaskbar;
        message.data.data32[2] = skipPager;
        message.data.data32[3] = kSourceApplication;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    }
    xcb_flush(connection);
}

xcb_connection_t *X11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Window managers drop _NET_WM_STATE when a window is withdrawn, so the hints go on
// again at every show. The show event comes after the native window exists and before it
// is mapped, which is the moment the window manager wants them.
class SkipTaskbarFilter final : public QObject
{
public:
    explicit SkipTaskbarFilter(QWidget *window) : QObject(window) { setObjectName(kFilterName); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow())
                Apply(window);
        }
        return false;
    }

    static void Apply(QWidget *window)
    {
        xcb_connection_t *connection = X11Connection();
        if (!connection || !window->testAttribute(Qt::WA_WState_Created))
            return;
        ApplySkipHints(connection, xcb_window_t(window->winId()));
    }
};

} // namespace

void SetSkipTaskbar(QWidget *window)
{
    if (!window || !X11Connection() || window->findChild<QObject *>(kFilterName, Qt::FindDirectChildrenOnly))
        return;
    window->installEventFilter(new SkipTaskbarFilter(window));
    if (window->isVisible())
        SkipTaskbarFilter::Apply(window);
}
