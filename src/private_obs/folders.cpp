/*
 * Derives the paths of the private OBS from one data folder, so its program, settings, logs and
 * records stay together there; downloads go under the cache folder instead. Most functions only
 * join names and touch no disk. When the base folder is unknown, none passes through in_data and
 * in_config to the caller.
 */
#include "private_obs/folders.h"

#include "platform/paths.h"

#include <ctime>

namespace private_obs {
namespace {

std::optional<fs::path> in_data(std::initializer_list<const char*> parts) {
    auto base = data_dir();
    if (!base) return std::nullopt;
    for (const char* part : parts) *base /= part;
    return base;
}

// config_dir is itself built by in_data, so these paths lie below obs-home/config/obs-studio.
std::optional<fs::path> in_config(std::initializer_list<const char*> parts) {
    auto base = config_dir();
    if (!base) return std::nullopt;
    for (const char* part : parts) *base /= part;
    return base;
}

}  // namespace

std::optional<fs::path> data_dir() { return paths::data_dir(); }
std::optional<fs::path> install_dir() { return in_data({"obs.noindex"}); }
// Here the app is the install folder itself; the program to run lies deeper, at
// pinned_executable_path.
std::optional<fs::path> app_path() { return install_dir(); }
std::optional<fs::path> pinned_executable_path() { return in_data({"obs.noindex", "bin", "64bit", "obs"}); }
std::optional<fs::path> staging_dir() { return in_data({"obs-new.noindex"}); }
std::optional<fs::path> old_install_dir() { return in_data({"obs-old.noindex"}); }
std::optional<fs::path> installed_record_path() { return in_data({"obs-installed.json"}); }
std::optional<fs::path> obs_home() { return in_data({"obs-home"}); }
std::optional<fs::path> config_home() { return in_data({"obs-home", "config"}); }
std::optional<fs::path> config_dir() { return in_data({"obs-home", "config", "obs-studio"}); }
std::optional<fs::path> global_ini_path() { return in_config({"global.ini"}); }
std::optional<fs::path> console_log_path() { return in_data({"obs-console.log"}); }
std::optional<fs::path> quit_note_path() { return in_data({"obs-quit-note"}); }
std::optional<fs::path> logs_dir() { return in_config({"logs"}); }

// Picks the greatest name, not the latest modification time. That works for names in log_name_at's
// form, year first and zero-padded, which sort by time. A folder with no .txt file gives none.
std::optional<fs::path> newest_log(const fs::path& logs_folder) {
    std::error_code ec;
    fs::directory_iterator it(logs_folder, ec);
    if (ec) return std::nullopt;
    std::optional<fs::path> newest;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        if (it->path().extension() == ".txt" && (!newest || it->path() > *newest)) newest = it->path();
    }
    return newest;
}

// Uses local time, so the name depends on the computer's time zone. If the text can't be
// formatted, the name is empty.
std::string log_name_at(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char name[64];
    if (std::strftime(name, sizeof name, "%Y-%m-%d %H-%M-%S.txt", &local) == 0) return {};
    return name;
}

std::optional<fs::path> scene_collection_path() {
    return in_config({"basic", "scenes", "Korvane.json"});
}

std::optional<fs::path> profile_ini_path() {
    return in_config({"basic", "profiles", profile_name, "basic.ini"});
}

std::optional<fs::path> websocket_config_path() {
    return in_config({"plugin_config", "obs-websocket", "config.json"});
}

std::optional<fs::path> plugins_dir() { return in_config({"plugins"}); }
std::optional<fs::path> sentinel_dir() { return in_config({".sentinel"}); }

std::optional<fs::path> download_dir() {
    auto cache = paths::cache_dir();
    if (!cache) return std::nullopt;
    return *cache / "korvane" / "obs-download";
}

std::string no_data_folder_text() {
    return "Korvane has no data folder (neither HOME nor the user's account names a home folder).";
}

// Climbs from the program past its name and two folders: /opt/obs/bin/64bit/obs gives
// /opt/obs/config/obs-studio. For the pinned program that is obs.noindex/config/obs-studio, not
// the folder config_dir names.
std::optional<fs::path> portable_config_dir(const fs::path& path) {
    fs::path ancestor = path;
    for (int i = 0; i < 3; ++i) {
        // A path with too few parts, such as /obs, runs out before three steps and gives none.
        if (!ancestor.has_relative_path() || ancestor.parent_path() == ancestor) return std::nullopt;
        ancestor = ancestor.parent_path();
    }
    return ancestor / "config" / "obs-studio";
}

}  // namespace private_obs
