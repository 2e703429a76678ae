/*
 * Finds the user's folders and joins relative references onto a folder. Places can be named in the
 * macOS manner, such as Library/Caches, which platform_folder maps to the XDG base directories;
 * Documents and Desktop are looked up in user-dirs.dirs. A default location is built on home_dir,
 * and where that finds no home, nullopt is passed up to the caller. The code only works out paths
 * and creates no folder.
 */
#include "paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace paths {
namespace {

// A variable set to an empty text counts as unset.
std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// An XDG base directory: the variable when it holds an absolute path, else home + fallback.
std::optional<fs::path> xdg_base(const char* variable, std::string_view fallback) {
    // A relative value is passed over: XDG_CACHE_HOME=cache gives the fallback under home.
    if (auto value = env(variable); value && fs::path(*value).is_absolute()) return fs::path(*value);
    auto home = home_dir();
    if (!home) return std::nullopt;
    return *home / fallback;
}

// A user folder from ~/.config/user-dirs.dirs (XDG_DOCUMENTS_DIR="$HOME/Documents").
std::optional<fs::path> user_dir(std::string_view key, std::string_view fallback) {
    auto home = home_dir();
    if (!home) return std::nullopt;
    auto config = xdg_base("XDG_CONFIG_HOME", ".config");
    if (config) {
        std::ifstream in(*config / "user-dirs.dirs");
        std::string line;
        while (std::getline(in, line)) {
            // The '=' has to follow the key at once, so a longer name that begins with the key
            // doesn't match, nor does a line commented out with '#'.
            if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=')
                continue;
            std::string value = line.substr(key.size() + 1);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            // "$HOME/Papers" becomes Papers under home. relative_path drops the leading slash,
            // since appending an absolute path would replace home altogether.
            if (value.starts_with("$HOME")) return *home / fs::path(value.substr(5)).relative_path();
            if (fs::path(value).is_absolute()) return fs::path(value);
        }
    }
    return *home / fallback;
}

}  // namespace

std::optional<fs::path> root_join(std::initializer_list<std::string_view>) { return std::nullopt; }

std::optional<fs::path> home_dir() {
    // HOME comes first; the user database is asked only when it is unset or empty.
    if (auto home = env("HOME")) return fs::path(*home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return fs::path(pw->pw_dir);
    return std::nullopt;
}

std::optional<fs::path> app_support_dir() {
    if (auto seam = root_join({"Library", "Application Support"})) return seam;
    return platform_folder({"Library", "Application Support"});
}

std::optional<fs::path> cache_dir() {
    if (auto seam = root_join({"Library", "Caches"})) return seam;
    return platform_folder({"Library", "Caches"});
}

std::optional<fs::path> config_dir() { return xdg_base("XDG_CONFIG_HOME", ".config"); }

std::optional<fs::path> documents_dir() {
    if (auto seam = root_join({"Documents"})) return seam;
    return user_dir("XDG_DOCUMENTS_DIR", "Documents");
}

std::optional<fs::path> desktop_dir() {
    if (auto seam = root_join({"Desktop"})) return seam;
    return user_dir("XDG_DESKTOP_DIR", "Desktop");
}

std::optional<fs::path> videos_dir() { return user_dir("XDG_VIDEOS_DIR", "Videos"); }

std::optional<fs::path> platform_folder(std::initializer_list<std::string_view> components) {
    std::vector<std::string_view> parts(components);
    std::optional<fs::path> base;
    // How many leading components the base already stands for: {"Library", "Caches", "x"} without
    // XDG_CACHE_HOME skips two and gives .cache/x under home. A list that matches no case is
    // appended to home whole.
    size_t first = 0;
    bool library = parts.size() >= 2 && parts[0] == "Library";
    if (library && parts[1] == "Application Support")
        base = xdg_base("XDG_DATA_HOME", ".local/share"), first = 2;
    else if (library && parts[1] == "Caches") base = xdg_base("XDG_CACHE_HOME", ".cache"), first = 2;
    else if (!parts.empty() && parts[0] == "Documents") base = documents_dir(), first = 1;
    else if (!parts.empty() && parts[0] == "Desktop") base = desktop_dir(), first = 1;
    else base = home_dir();
    if (base)
        for (size_t i = first; i < parts.size(); ++i) *base /= parts[i];
    return base;
}

std::optional<fs::path> data_dir() {
    if (auto seam = root_join({"Library", "Application Support", "korvane"})) return seam;
    return platform_folder({"Library", "Application Support", "korvane"});
}

std::string display(const fs::path& path) { return path.string(); }

fs::path app_cache_dir() {
    // The result isn't optional, so the temporary folder stands in when there is no cache folder.
    if (auto caches = cache_dir()) return *caches / "korvane";
    std::error_code ignored;
    return fs::temp_directory_path(ignored) / "korvane";
}

// Checks the reference piece by piece, by its text alone and without looking at the disk. Under
// root, "a//./b" gives a/b, and "/a" gives a because empty pieces are skipped. "a/../b" fails
// although it would end up inside, and an empty reference gives root itself.
korvane::Result<fs::path> join_relative(const fs::path& root, std::string_view reference) {
    fs::path joined = root;
    std::size_t start = 0;
    while (start <= reference.size()) {
        std::size_t end = reference.find('/', start);
        if (end == std::string_view::npos) end = reference.size();
        std::string_view piece = reference.substr(start, end - start);
        // After the last piece this is one past the size, which ends the loop.
        start = end + 1;
        if (piece.empty() || piece == ".") continue;
        if (piece == ".." || piece.find('\0') != std::string_view::npos)
            return korvane::fail("the reference leaves its folder");
        fs::path component{std::string(piece)};
        if (component.is_absolute() || component.has_root_name() || component.has_root_directory())
            return korvane::fail("the reference leaves its folder");
        joined /= component;
    }
    return joined;
}

}  // namespace paths
