#pragma once
// What the rest of Korvane asks about its OBS: which program and version, whether that version
// suits this computer, OBS's configured renderer, which modules are added plugins, the device
// key of an input kind, and where Korvane's own resources are.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace private_obs {

namespace fs = std::filesystem;

using ObsVersion = std::array<std::uint32_t, 3>;

// The program of the private OBS that is in use (per its record), when it exists.
std::optional<fs::path> locate_obs_app(const fs::path& system_obs);

// The version text that `obs --version` prints ("29.0.2.1-1+b1" from
// "OBS Studio - 29.0.2.1-1+b1 (linux)"); none when it can't be run or says nothing usable.
std::optional<std::string> obs_app_version(const fs::path& program);
// The first run of characters that begins with a digit, from `obs --version`'s output.
std::optional<std::string> version_from_output(std::string_view output);

// The longest leading run of digits and dots, its first three pieces as numbers (0 when a piece
// is missing, empty, not a number or too large).
ObsVersion parse_version(std::string_view text);

// The version bounds of one platform.
struct VersionBounds {
    const char* oldest_supported;
    const char* newest_tested;
    // macOS only: below this OS major the newest OBS that runs is `newest_on_old_os`.
    std::optional<std::uint32_t> old_os_below;
    const char* newest_on_old_os;
    const char* os_name;  // "macOS"
};
inline constexpr VersionBounds macos_bounds{"30.2", "33.0.3", 13, "32.1.2", "macOS"};
// Debian 12's OBS 29.0 with obs-websocket 5.1 is what runs here.
inline constexpr VersionBounds linux_bounds{"29.0", "29.0.2", std::nullopt, "", "Linux"};
inline constexpr const char* oldest_websocket_version = "5.1";
const VersionBounds& this_platform_bounds();

namespace verdict {
struct Fine {};
struct NoVersion { std::string suggest; };
struct TooOld { std::string found; std::string minimum; };
struct NeedsNewerOs { std::string found; std::string os; std::string newest; };
struct Untested { std::string found; std::string newest_tested; };
}  // namespace verdict
using ObsVersionVerdict = std::variant<verdict::Fine, verdict::NoVersion, verdict::TooOld,
                                       verdict::NeedsNewerOs, verdict::Untested>;

ObsVersionVerdict version_compat(const VersionBounds& bounds, std::optional<std::uint32_t> os_major,
                                 const std::optional<std::string>& version);

// OBS's configuration folder (the private OBS's), or none.
std::optional<fs::path> obs_config_dir();
// The first non-empty "Renderer=" line of global.ini (lines trimmed, # and ; comments skipped).
std::optional<std::string> obs_renderer();
std::optional<std::string> renderer_from_ini(std::string_view text);

// The settings key that names the device of an input kind ("device_id", "device", …).
std::string device_key_of_kind(std::string_view kind);

// The folder of the NDI runtime (libndi.so.6) Korvane carries or finds, or none.
std::optional<fs::path> ndi_runtime_dir();
// Korvane's shared resources: <prefix>/share/korvane beside the running program's bin folder.
std::optional<fs::path> sample_show_path();

// Shows a file in the desktop's file manager, selected in its folder (FileManager1), else opens
// the folder that holds it through xdg-open; a folder is opened itself. Never the file: nothing
// in it is run. Not waited for; a failure to start either is ignored.
void reveal_in_finder(const fs::path& path);

}  // namespace private_obs
