#pragma once
// The pinned OBS builds: a list compiled into the program, each build pinned by file name,
// size and SHA-256 digest, and the choice of the one build for this computer.
#include "base/result.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace private_obs {

struct Build {
    std::string obs;       // "29.0.2"
    std::string platform;  // "linux-x86_64"; "system" for a record of the system's obs
    std::optional<std::string> macos_min;
    std::string file;      // the release file; for "system" the program's absolute path
    std::uint64_t size = 0;
    std::string sha256;    // 64 lowercase hexadecimal digits
    bool operator==(const Build&) const = default;
};

struct Pins {
    std::vector<Build> builds;
    std::string mirror;  // a file is fetched from mirror/obs/file
};

// The platform text of a record that stands for the system's obs rather than a pinned build.
inline constexpr std::string_view system_platform = "system";

// One build from JSON: all fields but macos_min required, no key twice, right types.
korvane::Result<Build> build_from_json(std::string_view text);
korvane::Result<Build> build_from_json_value(const nlohmann::json& value);
// The record form: two-space indentation, keys in field order, macos_min only when present,
// no trailing line break.
std::string build_to_json(const Build& build);

korvane::Result<Pins> parse_pins(std::string_view text);
// The compiled-in list.
korvane::Result<Pins> load_pins();

// "33.0.3" → (33, 0, 3); pieces missing or not numbers count 0.
std::array<std::uint32_t, 3> version_triple(std::string_view text);

// This computer's platform text, as the rows name it ("linux-x86_64", "linux-aarch64").
std::string this_platform();

// The row for `platform`: the highest `obs` among fitting rows (a later row wins a tie). A row
// with macos_min fits only when os_major is known and at least its first number.
std::optional<Build> pinned_build(const Pins& pins, std::string_view platform,
                                  std::optional<std::uint32_t> os_major);
// The same for this computer from the compiled-in list.
std::optional<Build> pinned_build();

}  // namespace private_obs
