#include "page_host/page_windows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace page_host {
namespace {

// Over XCB, not Xlib: a browser makes and drops windows while it starts, and a window gone between
// the list and a look at it answers with an error reply. Under Xlib the error would reach the
// process's error handler, whose default (which GLFW puts back now and then) ends the program.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply, xcb_generic_error_t* error) {
    std::free(error);
    return ReplyPtr<Reply>(reply, &std::free);
}

// The class part of WM_CLASS ("name\0class\0"), as XGetClassHint's res_class gives it.
std::string class_of(xcb_connection_t* x, xcb_window_t window) {
    xcb_generic_error_t* error = nullptr;
    const auto cookie = xcb_get_property(x, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    auto reply = owned(xcb_get_property_reply(x, cookie, &error), error);
    if (!reply || reply->format != 8) return {};
    std::string_view text(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    const auto name_end = text.find('\0');
    if (name_end == std::string_view::npos) return {};
    text.remove_prefix(name_end + 1);
    return std::string(text.substr(0, text.find('\0')));
}

bool showing(xcb_connection_t* x, xcb_window_t window) {
    xcb_generic_error_t* error = nullptr;
    auto attributes = owned(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), &error), error);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;
    auto geometry = owned(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), &error), error);
    return geometry && geometry->width > 16;
}

}  // namespace

std::optional<unsigned long> find_page_window(const std::string& display_name, const std::string& window_class) {
    int screen_number = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display_name.c_str(), &screen_number), &xcb_disconnect);
    xcb_connection_t* x = connection.get();
    if (xcb_connection_has_error(x)) return std::nullopt;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screen_number && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    auto tree = owned(xcb_query_tree_reply(x, xcb_query_tree(x, screens.data->root), &error), error);
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i)
        if (class_of(x, children[i]) == window_class && showing(x, children[i])) return children[i];
    return std::nullopt;
}

}  // namespace page_host
