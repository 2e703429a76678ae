#pragma once
// Where the set-up pings go: the origin named in the settings, else the service the program
// ships with. The machine's identifier travels in them, so an origin in clear HTTP is taken only
// on this machine's loopback (a test's or a developer's own server).
#include <optional>
#include <string>
#include <string_view>

namespace telemetry {

// The origin to post to; empty (send nothing) when the setting names an origin that isn't
// https:// or http:// on 127.0.0.1, [::1] or localhost.
std::string ping_origin(const std::optional<std::string>& setting, std::string_view shipped_origin);

}  // namespace telemetry
