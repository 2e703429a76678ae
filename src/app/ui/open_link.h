#pragma once
// Opening a web page in the desktop's browser: https links only, handed to xdg-open as one
// argument (no shell), not waited for.
#include <string_view>

namespace app {

// False when the link isn't an https link or xdg-open couldn't be started.
bool open_https_link(std::string_view url);
// An address the operator typed that may be opened: http or https (any case), a host, and no
// white space or control characters; anything else could steer the browser or xdg-open.
bool openable_web_address(std::string_view url);
// The same as open_https_link for such an address.
bool open_web_address(std::string_view url);
// A mailto: link (its parts already percent-encoded) for the desktop's mail program; false for
// anything else, or a link with white space or control characters in it.
bool open_mail_link(std::string_view url);

}  // namespace app
