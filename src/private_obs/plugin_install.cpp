/*
 * Finds the plugin bundle that comes with Korvane, compares its version with the one in OBS's
 * plugins folder, and installs it there. An installation first copies into a staging folder beside
 * the target, and touches the installed bundle only when that copy is complete. Failures after the
 * staging folder is begun remove it again. Installations in this process run one at a time under a
 * mutex.
 */
#include "private_obs/plugin_install.h"

#include "platform/files.h"

#include <fmt/format.h>

#include <unistd.h>

#include <mutex>
#include <system_error>

namespace companion_install {
namespace {

// Version files usually end in a line break: "1.2.0\n" becomes "1.2.0", so that the exact
// comparison in installed_differs works.
std::string trimmed(std::string_view text) {
    auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The link in /proc names the running program itself, whatever the working directory or the name
// it was started by.
std::optional<fs::path> own_executable() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe;
}

// Used for clean-up, where a missing folder is no error and a failed removal must not hide the
// failure being reported.
void remove_bundle_quietly(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Calls itself for each real subfolder and stops at the first error, leaving what was copied so
// far; install removes that remainder. Files already in the target are overwritten, but extra ones
// there stay.
korvane::Result<void> copy_tree(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) return korvane::fail(ec.message());
    fs::directory_iterator it(source, ec);
    if (ec) return korvane::fail(ec.message());
    for (const auto& entry : it) {
        // Looks at the entry itself rather than what a link points to, otherwise a linked folder
        // would pass as a real one and be entered.
        auto status = entry.symlink_status(ec);
        if (ec) return korvane::fail(ec.message());
        auto destination = target / entry.path().filename();
        if (fs::is_directory(status)) {
            if (auto copied = copy_tree(entry.path(), destination); !copied) return copied;
            continue;
        }
        if (fs::is_symlink(status) && fs::is_directory(entry.path(), ec)) {
            return korvane::fail(fmt::format("{} is a link to a folder", entry.path().string()));
        }
        // copy_file follows a link and copies the content behind it, so a link without a target
        // ends in an error here.
        fs::copy_file(entry.path(), destination, fs::copy_options::overwrite_existing, ec);
        if (ec) return korvane::fail(ec.message());
    }
    return {};
}

}  // namespace

std::optional<fs::path> carried_bundle_path() {
    std::error_code ec;
    if (auto exe = own_executable()) {
        // A program at /usr/bin/korvane looks for /usr/lib/korvane/korvane-companion; the paths
        // hang on the program's place, so another prefix works too.
        auto installed = exe->parent_path().parent_path() / "lib" / "korvane" / bundle_name;
        if (fs::exists(installed, ec)) return installed;
    }
#ifdef KORVANE_COMPANION_BUNDLE_DIR
    fs::path built = KORVANE_COMPANION_BUNDLE_DIR;
    if (fs::exists(built, ec)) return built;
#endif
    return std::nullopt;
}

std::optional<std::string> bundle_version(const fs::path& bundle) {
    auto text = files::read(bundle / "data" / "VERSION");
    if (!text) return std::nullopt;
    auto version = trimmed(*text);
    if (version.empty()) return std::nullopt;
    return version;
}

// A missing bundle and an unreadable version both lead to the built-in text, so callers get a
// version in either case.
std::string carried_version() {
    if (auto bundle = carried_bundle_path()) {
        if (auto version = bundle_version(*bundle)) return *version;
    }
    return builtin_version;
}

bool installed_differs(const fs::path& plugins_folder, const std::string& carried) {
    std::error_code ec;
    auto installed = plugins_folder / bundle_name;
    if (!fs::is_directory(installed, ec)) return false;
    auto version = bundle_version(installed);
    // An installed bundle without a readable version counts as different, so a damaged copy is
    // noticed too.
    return !version || *version != carried;
}

bool installed_differs(const fs::path& plugins_folder) { return installed_differs(plugins_folder, carried_version()); }

korvane::Result<void> copy_folder(const fs::path& source, const fs::path& target) { return copy_tree(source, target); }

korvane::Result<void> install(const fs::path& plugins_folder) { return install(plugins_folder, carried_bundle_path()); }

// Order matters: check the source, fill the staging folder, remove the old bundle, then rename. A
// failed copy thus leaves the installed plugin as it was.
korvane::Result<void> install(const fs::path& plugins_folder, const std::optional<fs::path>& carried_bundle) {
    // The private OBS's set-up and the App's own install button may both install at once: they
    // share the staging folder and the installed bundle, so one at a time (else one removes the
    // other's fresh copy and the plugin ends up missing).
    static std::mutex one_install;
    std::lock_guard lock(one_install);
    std::error_code ec;
    if (!carried_bundle || !fs::exists(*carried_bundle, ec)) {
        return korvane::fail(
            "This build of Korvane doesn't carry a copy of the Companion Plugin to install (unpackaged dev build, "
            "or an unsupported platform).");
    }
    fs::create_directories(plugins_folder, ec);
    if (ec) return korvane::fail(fmt::format("Couldn't create the plugins folder: {}", ec.message()));

    auto staging = plugins_folder / staging_name;
    auto installed = plugins_folder / bundle_name;
    // An interrupted installation may have left files here. copy_folder doesn't delete extra
    // files, so they would end up in the new bundle.
    remove_bundle_quietly(staging);
    if (auto copied = copy_folder(*carried_bundle, staging); !copied) {
        remove_bundle_quietly(staging);
        return korvane::fail(fmt::format("Couldn't copy the plugin: {}", copied.error()));
    }
    // Asks about the entry itself, so a link whose target is gone is still found. remove_all then
    // removes such a link, not what it points to.
    if (fs::exists(fs::symlink_status(installed, ec))) {
        fs::remove_all(installed, ec);
        if (ec) {
            remove_bundle_quietly(staging);
            return korvane::fail(fmt::format(
                "Couldn't remove the old plugin (is OBS still running? it has to be closed for the file to be "
                "replaced): {}",
                ec.message()));
        }
    }
    // Both names lie in the same folder, so this moves the bundle without copying files. The old
    // bundle has to be gone by now: a folder can't be renamed onto one that isn't empty.
    fs::rename(staging, installed, ec);
    if (ec) {
        remove_bundle_quietly(staging);
        return korvane::fail(fmt::format("Couldn't put the new plugin in place: {}", ec.message()));
    }
    return {};
}

}  // namespace companion_install
