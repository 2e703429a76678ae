#pragma once
// The companion plugin that Korvane carries, and its installation into the private OBS's
// per-user plugins folder. OBS on Linux loads a per-user plugin from
//   <plugins folder>/korvane-companion/bin/64bit/korvane-companion.so
// with its data in <plugins folder>/korvane-companion/data/, so that folder is the "bundle";
// its version is the text of data/VERSION. An installation replaces the installed copy with
// one folder swap, and must run while OBS is not running (OBS keeps the old files open).
#include "base/result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace companion_install {

namespace fs = std::filesystem;

// The bundle's folder name inside a plugins folder, and the staging name of an installation.
inline constexpr const char* bundle_name = "korvane-companion";
inline constexpr const char* staging_name = "korvane-companion.korvane-new";
// Stands for the carried plugin when this build carries none, or its version can't be read.
inline constexpr const char* builtin_version = "0.9.0+2a2e50c";

// The carried bundle: beside an installed program (<prefix>/lib/korvane/korvane-companion),
// else the one the build assembled; none when nothing exists there.
std::optional<fs::path> carried_bundle_path();
// The trimmed text of the bundle's data/VERSION; none when unreadable or blank.
std::optional<std::string> bundle_version(const fs::path& bundle);
// The carried bundle's version, else the built-in one.
std::string carried_version();
// Whether OBS's copy differs from the given (carried) version: false when OBS has no bundle
// folder at all; true when its version is missing or not exactly the carried one.
bool installed_differs(const fs::path& plugins_folder, const std::string& carried);
bool installed_differs(const fs::path& plugins_folder);
// Copies the carried bundle into the plugins folder. Nothing on success, else the failure text.
korvane::Result<void> install(const fs::path& plugins_folder);
korvane::Result<void> install(const fs::path& plugins_folder, const std::optional<fs::path>& carried_bundle);
// Copies a folder tree; the first file-system error's text on failure. Real folders are
// copied recursively and files by content (a link to a file gives the file it points to);
// a link to a folder is refused, so a link loop can't make the copy endless.
korvane::Result<void> copy_folder(const fs::path& source, const fs::path& target);

}  // namespace companion_install
