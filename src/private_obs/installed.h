#pragma once
// The record of the OBS that Korvane runs ("obs-installed.json" in the data folder): a pinned
// build it installed itself, or the system's obs, which counts as installed once its record is
// written on first use. The record's `obs` version decides which files the preparation writes.
#include "base/result.h"
#include "private_obs/pins.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace private_obs {

namespace fs = std::filesystem;

// Where the system's OBS is looked for when no other program was chosen.
inline constexpr const char* default_system_obs = "/usr/bin/obs";

// The system obs to use: the operator's chosen OBS location when it names a program file,
// else /usr/bin/obs.
fs::path system_obs_path(const std::optional<std::string>& chosen_location = std::nullopt);

// The program a record stands for: the system program it names, or the pinned install's.
std::optional<fs::path> executable_for(const Build& record);

// The record, when it parses and its program is still a regular file.
std::optional<Build> read_installed();
korvane::Result<void> write_installed(const Build& record);

// The record to run with: a pinned install's record as it is; otherwise the system obs at
// `system_obs`, whose record is (re)written when missing or when the program changed (its
// size or digest differs), with the version `obs --version` reports. None when neither exists.
std::optional<Build> ensure_installed_record(const fs::path& system_obs);

struct NoBuild {};
struct NotInstalled { Build pinned; };
struct Differs { Build installed; Build pinned; };
struct UpToDate { Build installed; };
using InstalledState = std::variant<NoBuild, NotInstalled, Differs, UpToDate>;

// Compares what is installed with the pinned build for this computer; only the digest decides.
// Without a pinned build for this computer whatever works (the system obs) counts as up to date.
InstalledState installed_state(const std::optional<Build>& pinned, const std::optional<Build>& installed);
InstalledState installed_state(const fs::path& system_obs);

}  // namespace private_obs
