#include "private_obs/debian_package.h"

#include <fstream>
#include <vector>

namespace private_obs {
namespace fs = std::filesystem;

namespace {

bool lists_file(const fs::path& list, const std::vector<std::string>& names) {
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);)
        for (const auto& name : names)
            if (line == name) return true;
    return false;
}

// The version of an installed package in dpkg's status file ("Package:", "Status: … installed",
// "Version:" in one paragraph).
std::optional<std::string> installed_version(const fs::path& status_file, std::string_view package) {
    std::ifstream in(status_file);
    bool ours = false, installed = false;
    std::optional<std::string> version;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            if (ours) break;
            continue;
        }
        if (line.starts_with("Package: ")) {
            ours = line.substr(9) == package;
            installed = false;
            version.reset();
        } else if (ours && line.starts_with("Status: ")) {
            installed = line.ends_with(" installed");
        } else if (ours && line.starts_with("Version: ")) {
            version = line.substr(9);
        }
    }
    return ours && installed ? version : std::nullopt;
}

}  // namespace

std::optional<DebianPackage> debian_package_of(const fs::path& program, std::span<const std::string_view> candidates,
                                               const fs::path& dpkg_dir) {
    std::vector<std::string> names{program.string()};
    std::error_code ec;
    if (auto resolved = fs::canonical(program, ec); !ec && resolved != program) names.push_back(resolved.string());
    for (std::string_view package : candidates) {
        if (!lists_file(dpkg_dir / "info" / (std::string(package) + ".list"), names)) continue;
        if (auto version = installed_version(dpkg_dir / "status", package)) return DebianPackage{std::string(package), *version};
    }
    return std::nullopt;
}

}  // namespace private_obs
