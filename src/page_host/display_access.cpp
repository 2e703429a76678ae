/*
 * Makes the cookie a page's X server starts with, then opens that server to chosen local users.
 * The order is fixed: draw a cookie, put it in an authority file the server reads at its start,
 * and once the server takes connections, connect with the same cookie and add the users to its
 * access list.
 */
#include "page_host/display_access.h"

#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

namespace page_host {
namespace {

constexpr std::string_view cookie_protocol = "MIT-MAGIC-COOKIE-1";

// The length goes first, in two bytes with the high one leading: the 18 characters of the protocol
// name give 00 12, an empty field just 00 00.
void put_field(std::string& out, std::string_view field) {
    out += static_cast<char>((field.size() >> 8) & 0xff);
    out += static_cast<char>(field.size() & 0xff);
    out += field;
}

}  // namespace

korvane::Result<DisplayCookie> new_display_cookie() {
    DisplayCookie cookie;
    // A short read fails as well, so no cookie goes out with part of its bytes still zero.
    if (::getrandom(cookie.bytes.data(), cookie.bytes.size(), 0) != static_cast<ssize_t>(cookie.bytes.size()))
        return korvane::fail(std::string("no random cookie for the page's display: ") + std::strerror(errno));
    return cookie;
}

korvane::Result<int> authority_in_memory(const DisplayCookie& cookie) {
    // One entry of any family, address and number: the server takes every cookie in its file.
    std::string entry = "\xff\xff";
    // The format fixes the order: family, address, number, protocol name, cookie, here 2 + 2 + 2 +
    // 20 + 18 = 44 bytes.
    put_field(entry, "");
    put_field(entry, "");
    put_field(entry, cookie_protocol);
    put_field(entry, std::string_view(reinterpret_cast<const char*>(cookie.bytes.data()), cookie.bytes.size()));
    const int fd = ::memfd_create("page-display-authority", MFD_CLOEXEC);
    if (fd < 0) return korvane::fail(std::string("no authority for the page's display: ") + std::strerror(errno));
    if (::write(fd, entry.data(), entry.size()) != static_cast<ssize_t>(entry.size())) {
        // Taken before the close, which may change errno.
        const std::string why = std::strerror(errno);
        ::close(fd);
        return korvane::fail("no authority for the page's display: " + why);
    }
    // The caller must close it. No rewind is needed for a server that opens it through
    // /proc/self/fd, as that starts at offset 0.
    return fd;
}

korvane::Result<void> let_in_users(const std::string& display, const DisplayCookie& cookie,
                                   const std::vector<uid_t>& users) {
    xcb_auth_info_t auth{};
    // auth only points into these two strings, so they have to outlive the connect call.
    std::string name(cookie_protocol);
    std::string data(cookie.bytes.begin(), cookie.bytes.end());
    auth.name = name.data();
    auth.namelen = static_cast<int>(name.size());
    auth.data = data.data();
    auth.datalen = static_cast<int>(data.size());
    int screen = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect_to_display_with_auth_info(display.c_str(), &auth, &screen), &xcb_disconnect);
    // xcb hands back a connection object even when connecting failed, so the error has to be asked
    // for.
    if (xcb_connection_has_error(connection.get()))
        return korvane::fail("the page's display (Xvfb) did not let Korvane in with its cookie");
    // The set drops duplicates: users 1000 and 1000 with this process as 0 make two requests. An
    // empty list still lets in this process's own user.
    std::set<uid_t> let_in(users.begin(), users.end());
    let_in.insert(::geteuid());
    for (const uid_t uid : let_in) {
        // A server-interpreted address: its type, a zero byte, its value ("#" and a user id).
        const std::string address = std::string("localuser") + '\0' + "#" + std::to_string(uid);
        const auto added = xcb_change_hosts_checked(connection.get(), XCB_HOST_MODE_INSERT,
                                                    XCB_FAMILY_SERVER_INTERPRETED,
                                                    static_cast<std::uint16_t>(address.size()),
                                                    reinterpret_cast<const std::uint8_t*>(address.data()));
        // Waits for the server's verdict, so the users are in by the time this returns. After a
        // refusal, those added earlier stay in.
        if (xcb_generic_error_t* error = xcb_request_check(connection.get(), added)) {
            const int code = error->error_code;
            std::free(error);
            return korvane::fail("the page's display (Xvfb) did not let user " + std::to_string(uid) +
                                 " in (X error " + std::to_string(code) + ")");
        }
    }
    return {};
}

}  // namespace page_host
