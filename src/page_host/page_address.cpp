/*
 * Judges from its text alone whether an address names this computer, and words the refusal when
 * Korvane runs as root and it does not. No name is looked up, so one that merely resolves to
 * loopback does not count.
 */
#include "page_host/page_address.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace page_host {
namespace {

std::string lowercase(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, hence the unsigned char.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The host of an http(s) address: between "://" and the first of "/?#", without user and port.
std::string host_of(std::string_view address) {
    auto start = address.find("://");
    if (start == std::string_view::npos) return {};
    auto rest = address.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    // An IPv6 host holds colons itself, so it ends at its bracket: "[::1]:80" gives "[::1]".
    // Without a closing bracket the host is empty and not loopback.
    if (rest.starts_with('[')) return lowercase(rest.substr(0, rest.find(']') + 1));
    return lowercase(rest.substr(0, rest.find(':')));
}

bool loopback_host(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (!host.starts_with("127.")) return false;
    // Four dotted numbers only: "127.0.0.1.example.com" is not this computer.
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    // The short form "127.1" has one dot and is turned away.
    return dots == 3;
}

}  // namespace

bool is_loopback_page(std::string_view address) {
    auto lower = lowercase(address);
    if (lower == "about:blank" || lower.starts_with("file://")) return true;
    if (!lower.starts_with("http://") && !lower.starts_with("https://")) return false;
    return loopback_host(host_of(address));
}

std::optional<std::string> page_address_refusal(std::string_view address, bool as_root) {
    if (!as_root || is_loopback_page(address)) return std::nullopt;
    return "web page \"" + std::string(address) +
           "\" not loaded: Korvane runs as root, so its browser runs without a sandbox and loads only pages "
           "on this computer (127.0.0.1)";
}

// The effective user id decides, not the one who started the program.
bool running_as_root() { return ::geteuid() == 0; }

}  // namespace page_host
