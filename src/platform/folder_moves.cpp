/*
 * Moves a folder by renaming it or, when that fails, by copying its tree entry by entry. The
 * recursive copy notes the paths it makes in one shared list, parents before contents, and the
 * move walks that list backwards to undo a failed copy. Errors travel up as text that names the
 * path where they happened.
 */
#include "folder_moves.h"

#include <fmt/format.h>

#include <algorithm>

namespace paths {

namespace fs = std::filesystem;

namespace {

// Makes the folder and its missing parents, noting each one made, outermost first.
bool make_folders(const fs::path& folder, std::vector<fs::path>* made, std::error_code& ec) {
    std::vector<fs::path> missing;
    // Climbs to the nearest ancestor that exists: for /a/b/c with only /a there, it collects
    // /a/b/c and then /a/b. The root is its own parent, so the second check ends the loop there.
    for (auto p = folder; !p.empty(); p = p.parent_path()) {
        if (fs::exists(fs::symlink_status(p, ec))) break;
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    // Looking up a missing folder can leave an error behind, which is no failure here.
    ec.clear();
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        fs::create_directory(*it, ec);
        if (ec) return false;
        if (made) made->push_back(*it);
    }
    return true;
}

korvane::Result<void> failed(const std::error_code& ec, const fs::path& at) {
    return korvane::fail(fmt::format("{}: {}", at.string(), ec.message()));
}

}  // namespace

korvane::Result<void> copy_dir_recursive(const fs::path& source, const fs::path& target, std::vector<fs::path>* made) {
    std::error_code ec;
    if (!make_folders(target, made, ec)) return failed(ec, target);
    fs::directory_iterator entries(source, ec);
    if (ec) return failed(ec, source);
    for (const auto& entry : entries) {
        const auto to = target / entry.path().filename();
        // The entry itself is looked at, not what a link points to, so a linked folder isn't
        // descended into and can't lead the copy in circles.
        const auto type = entry.symlink_status(ec).type();
        if (ec) return failed(ec, entry.path());
        if (type == fs::file_type::directory) {
            if (auto copied = copy_dir_recursive(entry.path(), to, made); !copied) return copied;
            continue;
        }
        // A link to a file is copied as the file it points to.
        // Noted before the copy, so a file it left half-written is taken back too.
        if (made && !fs::exists(fs::symlink_status(to, ec))) made->push_back(to);
        // Without options an existing target file is an error, so it isn't overwritten.
        fs::copy_file(entry.path(), to, fs::copy_options::none, ec);
        if (ec) return failed(ec, entry.path());
    }
    return {};
}

korvane::Result<std::optional<std::string>> move_dir(const fs::path& source, const fs::path& target,
                                                     const RenameFolder& rename) {
    std::error_code ec;
    if (rename) rename(source, target, ec);
    else fs::rename(source, target, ec);
    if (!ec) return std::optional<std::string>();
    const auto rename_error = ec.message();
    std::vector<fs::path> made;
    auto copied = copy_dir_recursive(source, target, &made);
    if (copied) return std::optional<std::string>(rename_error);
    // Only what this copy made goes, contents before their folders.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        // remove takes a folder only when it is empty, so one that has gained other contents
        // stays.
        std::error_code ignored;
        fs::remove(*it, ignored);
    }
    return korvane::fail(fmt::format("renaming it failed ({}), and so did copying it ({})", rename_error, copied.error()));
}

bool dir_has_entries(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    return !ec && entries != fs::directory_iterator();
}

}  // namespace paths
