#pragma once
// Where Korvane's private OBS lives. Everything is below the data folder D
// (~/.local/share/korvane):
//   D/obs.noindex            a pinned OBS build, unpacked (its program is bin/64bit/obs)
//   D/obs-new.noindex        a new build is unpacked here before it replaces the installed one
//   D/obs-old.noindex        the installed build waits here while the new one takes its place
//   D/obs-installed.json     the record of the OBS in use (a pinned build or the system's obs)
//   D/obs-home               the private OBS's home; OBS runs with XDG_CONFIG_HOME=D/obs-home/config
//   D/obs-console.log        OBS's standard output and error of its latest launch
// There is no fallback into a shared temporary folder: without a data folder every path is
// none and the operations that need one say so.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace private_obs {

namespace fs = std::filesystem;

// Profile and scene collection of the private OBS are both called this.
inline constexpr const char* profile_name = "Korvane";

std::optional<fs::path> data_dir();
std::optional<fs::path> install_dir();
// The unpacked pinned OBS (the folder that holds bin/, data/, obs-plugins/).
std::optional<fs::path> app_path();
// The pinned OBS's program; it counts as installed only while this is a regular file.
std::optional<fs::path> pinned_executable_path();
std::optional<fs::path> staging_dir();
std::optional<fs::path> old_install_dir();
std::optional<fs::path> installed_record_path();
std::optional<fs::path> obs_home();
// What OBS gets as XDG_CONFIG_HOME.
std::optional<fs::path> config_home();
// OBS's configuration folder ("obs-studio" inside config_home).
std::optional<fs::path> config_dir();
std::optional<fs::path> global_ini_path();
std::optional<fs::path> scene_collection_path();
std::optional<fs::path> profile_ini_path();
std::optional<fs::path> websocket_config_path();
std::optional<fs::path> plugins_dir();
std::optional<fs::path> sentinel_dir();
std::optional<fs::path> console_log_path();
// Korvane's note of the last quit it asked of its OBS, read by a later run's crash check.
std::optional<fs::path> quit_note_path();
// OBS's own logs ("logs" in its configuration folder), one file per run.
std::optional<fs::path> logs_dir();
// The newest log in an OBS logs folder (OBS names each by the time its run started); none when
// there is none or the folder can't be read.
std::optional<fs::path> newest_log(const fs::path& logs_folder);
// The name OBS gives the log of a run that starts at `at`: its local time to the second.
std::string log_name_at(std::chrono::system_clock::time_point at);
// The work folder of an install: the user's cache folder / "korvane" / "obs-download".
std::optional<fs::path> download_dir();

// The text said when the user has no data folder at all (HOME unset, no password entry).
std::string no_data_folder_text();

// A portable OBS copy keeps its settings in config/obs-studio beside its top folder: the
// path's third ancestor joined with "config" and "obs-studio"; none with fewer ancestors.
std::optional<fs::path> portable_config_dir(const fs::path& path);

}  // namespace private_obs
