/*
 * Appends one atom to a property of the window over Qt's own X11 connection, and does nothing on
 * other platforms or in builds without QUORVEL_HAVE_XCB.
 */
#include "infowindows/taskbar.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef QUORVEL_HAVE_XCB
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace infowindows {

void skiptaskbar(QWidget* w) {
#ifdef QUORVEL_HAVE_XCB
    // The offscreen platform answers for X11 too, with no connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c =
        x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    if (!c)
        return;
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        // A failed request gives a null reply, turned into XCB_ATOM_NONE for the check below.
        xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    // Appending keeps the states already set; winId() creates the native window if there is none
    // yet.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(w->winId()), state, XCB_ATOM_ATOM, 32, 1,
                        &skip);
    // xcb buffers requests, so this sends the change now.
    xcb_flush(c);
#else
    (void)w;
#endif
}

} // namespace infowindows
