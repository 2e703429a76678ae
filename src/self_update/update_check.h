#pragma once
// Asking the maker's update service which release is current. A check never downloads or
// installs anything: it reports one result, and every failure is the one "no answer".
#include "base/channel.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace self_update {

inline constexpr std::string_view default_update_origin = "https://updates.korvane.app";
inline constexpr std::string_view manifest_path = "/latest/version.json";

struct Available {
    std::string version;
    std::string url;
    std::string notes;
    std::optional<std::string> sha256;     // 64 lowercase hexadecimal digits
    std::optional<std::string> signature;  // "sig": Base64, the developer's signature of the digest
    bool operator==(const Available&) const = default;
};
struct UpToDate {
    std::string version;
    bool operator==(const UpToDate&) const = default;
};
struct NoAnswer {
    bool operator==(const NoAnswer&) const = default;
};
using UpdateCheck = std::variant<Available, UpToDate, NoAnswer>;

// Dotted versions compared number by number; a part that isn't a number counts as 0.
bool is_newer(std::string_view candidate, std::string_view current);

// The result a manifest's text gives against the version compared with.
UpdateCheck read_manifest(const std::string& text, std::string_view compared_with);

// The manifest's location: KORVANE_UPDATE_MANIFEST when set (empty: no check), else `origin`
// with the manifest's path; empty (no check) when there is no origin.
std::string manifest_location(std::string_view origin);

// Starts one check on a thread of its own; its result is sent once. KORVANE_UPDATE_PRETEND_VERSION
// replaces `running_version` in the comparison.
void spawn_check(std::string location, std::string running_version, Sender<UpdateCheck> results);

}  // namespace self_update
