/*
 * Changes a window by talking to the X server directly. Each operation is a small function given
 * to with_connection, which checks that a server can be reached, opens a connection, runs the
 * function, waits for the server and closes again. The library's functions come from one table,
 * filled on first use by xcb() and shared by all calls.
 */
#include "x11_window.h"

#include "platform.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace x11_window {
namespace {

// The declarations are used only inside decltype, which gives the pointer types without needing
// the library at link time.
struct Xcb {
    decltype(&::xcb_connect) connect = nullptr;
    decltype(&::xcb_connection_has_error) has_error = nullptr;
    decltype(&::xcb_disconnect) disconnect = nullptr;
    decltype(&::xcb_intern_atom) intern_atom = nullptr;
    decltype(&::xcb_intern_atom_reply) intern_atom_reply = nullptr;
    decltype(&::xcb_change_property) change_property = nullptr;
    decltype(&::xcb_unmap_window) unmap_window = nullptr;
    decltype(&::xcb_map_window) map_window = nullptr;
    decltype(&::xcb_configure_window) configure_window = nullptr;
    decltype(&::xcb_get_input_focus) get_input_focus = nullptr;
    decltype(&::xcb_get_input_focus_reply) get_input_focus_reply = nullptr;
    // The table is used whole or not at all, so code holding an Xcb can call its members without
    // null checks.
    bool complete() const {
        return connect && has_error && disconnect && intern_atom && intern_atom_reply && change_property &&
               unmap_window && map_window && configure_window && get_input_focus && get_input_focus_reply;
    }
};

// The cast accepts whatever address is found, so the name must be that of the function the cell
// was typed from.
template <class F>
void bind_xcb(void* library, F& cell, const char* name) {
    cell = reinterpret_cast<F>(platform::imp::resolve_in(library, name));
}

// The X protocol library, opened once for the life of OBS; null when this machine has none.
const Xcb* xcb() {
    static std::once_flag once;
    static Xcb bound;
    static bool usable = false;
    // Simultaneous first callers wait here until the table is filled. A failed attempt also counts
    // as done: it isn't repeated, and later calls get null.
    std::call_once(once, [] {
        void* library = platform::load_library("libxcb.so.1");
        if (!library) return;
        bind_xcb(library, bound.connect, "xcb_connect");
        bind_xcb(library, bound.has_error, "xcb_connection_has_error");
        bind_xcb(library, bound.disconnect, "xcb_disconnect");
        bind_xcb(library, bound.intern_atom, "xcb_intern_atom");
        bind_xcb(library, bound.intern_atom_reply, "xcb_intern_atom_reply");
        bind_xcb(library, bound.change_property, "xcb_change_property");
        bind_xcb(library, bound.unmap_window, "xcb_unmap_window");
        bind_xcb(library, bound.map_window, "xcb_map_window");
        bind_xcb(library, bound.configure_window, "xcb_configure_window");
        bind_xcb(library, bound.get_input_focus, "xcb_get_input_focus");
        bind_xcb(library, bound.get_input_focus_reply, "xcb_get_input_focus_reply");
        usable = bound.complete();
    });
    return usable ? &bound : nullptr;
}

// Runs `change` on a connection of its own and waits until the server has handled it (a
// round trip), so the caller's next look at the window sees the change.
template <class Change>
Outcome with_connection(std::uintptr_t window, Change&& change) {
    const Xcb* x = xcb();
    if (!x) return "the X11 library isn't reachable";
    if (window == 0) return "OBS has no main window";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "OBS's main window isn't an X11 window";
    xcb_connection_t* connection = x->connect(nullptr, nullptr);
    // xcb_connect doesn't return null on failure but a connection object in an error state, which
    // still has to be disconnected to free it.
    if (x->has_error(connection)) {
        x->disconnect(connection);
        return "OBS's main window isn't an X11 window";
    }
    change(*x, connection, static_cast<xcb_window_t>(window));
    // Requests wait in a buffer on the client's side. Asking for a reply sends them, and the
    // server handles one connection's requests in order, so this answer comes after the change.
    // The focus itself is of no interest; a null reply is fine for free.
    std::free(x->get_input_focus_reply(connection, x->get_input_focus(connection), nullptr));
    x->disconnect(connection);
    return std::nullopt;
}

}  // namespace

Outcome set_opacity(std::uintptr_t window, double alpha) {
    return with_connection(window, [alpha](const Xcb& x, xcb_connection_t* connection, xcb_window_t id) {
        const char name[] = "_NET_WM_WINDOW_OPACITY";
        // The 0 asks the server to create the atom if it doesn't exist yet. The name travels with
        // its length, without the ending NUL.
        auto* atom = x.intern_atom_reply(connection, x.intern_atom(connection, 0, std::strlen(name), name), nullptr);
        if (!atom) return;
        // Scales the opacity to the full 32-bit range: 1.0 gives 0xFFFFFFFF, and 0.5 gives
        // 2147483647.5, cut to 2147483647. Nothing is clamped here, so alpha must already lie
        // between 0 and 1.
        std::uint32_t opacity = static_cast<std::uint32_t>(alpha * 0xFFFFFFFFu);
        x.change_property(connection, XCB_PROP_MODE_REPLACE, id, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &opacity);
        std::free(atom);
    });
}

Outcome hide(std::uintptr_t window) {
    return with_connection(window,
                           [](const Xcb& x, xcb_connection_t* connection, xcb_window_t id) { x.unmap_window(connection, id); });
}

Outcome show(std::uintptr_t window) {
    return with_connection(window, [](const Xcb& x, xcb_connection_t* connection, xcb_window_t id) {
        x.map_window(connection, id);
        // With no sibling window named, this mode puts the window on top of the whole stack.
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        x.configure_window(connection, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    });
}

}  // namespace x11_window
