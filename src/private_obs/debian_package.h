#pragma once
// Which Debian package installed a program, read from dpkg's own records (its file lists and its
// status file), without starting dpkg.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace private_obs {

struct DebianPackage {
    std::string name;
    std::string version;  // as dpkg has it installed, e.g. "29.0.2+dfsg-1+b1"
    bool operator==(const DebianPackage&) const = default;
};

inline constexpr std::string_view debian_obs_packages[] = {"obs-studio"};

// The installed package among `candidates` whose file list names `program` (as given, or with
// its links resolved), with its version; none when none of them does.
std::optional<DebianPackage> debian_package_of(const std::filesystem::path& program,
                                               std::span<const std::string_view> candidates = debian_obs_packages,
                                               const std::filesystem::path& dpkg_dir = "/var/lib/dpkg");

}  // namespace private_obs
