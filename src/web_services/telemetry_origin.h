#pragma once
// Where the set-up pings and bug reports go: the origin named in the settings, else the service
// the program ships with. The machine's identifier, the log and an e-mail address travel in
// them, so an origin in clear HTTP is taken only on this machine's loopback (a test's or a
// developer's own server).
#include <optional>
#include <string>
#include <string_view>

namespace telemetry {

// The origin to post to; empty (send nothing) when the setting names an origin that isn't
// https:// or http:// on 127.0.0.1, [::1] or localhost.
std::string ping_origin(const std::optional<std::string>& setting, std::string_view shipped_origin);
// The same rule for another of the maker's services; `what` names it in the log ("update checks").
std::string checked_origin(const std::optional<std::string>& setting, std::string_view shipped_origin,
                           std::string_view what);

}  // namespace telemetry
