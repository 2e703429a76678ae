#pragma once
// Which pages the page host may load. Run as root the browser has no sandbox, so only pages on
// this computer load then: loopback addresses and Korvane's own generated files.
#include <optional>
#include <string>
#include <string_view>

namespace page_host {

// Whether the address names this computer: http(s) on 127.0.0.0/8, localhost or [::1], a file,
// or about:blank.
bool is_loopback_page(std::string_view address);

// Why the page is not loaded, or none. `as_root`: Korvane runs as root.
std::optional<std::string> page_address_refusal(std::string_view address, bool as_root);

// Korvane runs as root (the browser then runs without its sandbox).
bool running_as_root();

}  // namespace page_host
