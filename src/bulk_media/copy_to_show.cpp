/*
 * Copies chosen files into a show's folder and sums up the outcome in one status sentence. Each
 * path is first compared with the show's listing, then handed to the copy, and ends up counted as
 * copied, as already there, or not at all. Names for the copied files are gathered on the way and
 * saved to the show's index once, after the loop. A failed save sets the error but leaves the
 * copies and their counts as they are.
 */
#include "bulk_media/copy_to_show.h"

#include "library/path_keys.h"

#include <fmt/format.h>

namespace bulk_media_window {

namespace fs = std::filesystem;

namespace {

std::string copied_plural(std::uint64_t count) { return count == 1 ? "" : "s"; }

}  // namespace

CopyToShowResult copy_to_show(const std::vector<std::string>& paths, const std::optional<fs::path>& show_folder,
                              const std::vector<library::MediaEntry>& show_listing, const library::MediaIndex& bulk_index,
                              library::MediaIndex& show_index) {
    CopyToShowResult out;
    if (!show_folder) {
        out.notice = "Set a Media Library folder first (Settings).";
        return out;
    }
    std::error_code ec;
    fs::create_directories(*show_folder, ec);  // a failure shows as files not copied
    // Taken from the listing once, before the loop, so files copied during this call are not in
    // it.
    const auto in_show = library::lowercase_name_set(show_listing);
    std::vector<std::pair<fs::path, std::string>> names;
    for (const auto& text : paths) {
        const fs::path path(text);
        ec.clear();
        const auto size = fs::file_size(path, ec);
        if (ec) continue;  // unreadable: skipped, not counted
        // Name and size must both match: "Clip.MP4" and "clip.mp4" of equal size count as the same
        // file, while an equal name with another size goes on to the copy.
        if (in_show.contains({library::lowercase(path.filename().string()), size})) {
            ++out.already;
            continue;
        }
        const auto outcome = library::unique_path(path, *show_folder);
        if (outcome.kind == library::CopyOutcome::Kind::Copied) {
            ++out.copied;
            // Stored under the path the copy ended up at, since its file name can differ from the
            // source's. A file the bulk index has no name for adds nothing.
            if (auto name = bulk_index.name_of(path)) names.emplace_back(outcome.path, std::string(*name));
        } else if (outcome.kind == library::CopyOutcome::Kind::AlreadyThere ||
                   library::starts_with_components(path, *show_folder)) {
            // A source lying inside the show folder also counts here when it wasn't copied. Any
            // other outcome raises neither count.
            ++out.already;
        }
    }
    if (!names.empty()) {
        // An index without a root gets the show folder before names are set and saved; a root
        // already there is kept.
        if (show_index.root.empty()) show_index.root = *show_folder;
        for (const auto& [path, name] : names) show_index.set_name(path, name);
        if (auto saved = show_index.save(); !saved)
            out.error = fmt::format("Couldn't save the media folder's name index: {}", saved.error());
    }
    const auto c = out.copied, a = out.already;
    // The plural follows the copied count alone: 1 and 2 give "Copied 1 file; 2 already in the
    // library."
    if (c > 0 && a > 0) out.notice = fmt::format("Copied {} file{}; {} already in the library.", c, copied_plural(c), a);
    else if (c > 0) out.notice = fmt::format("Copied {} file{} into the Media Library.", c, copied_plural(c));
    else if (a > 0) out.notice = fmt::format("{} file{} already in the library — nothing copied.", a, copied_plural(a));
    else out.notice = "Nothing selected.";
    return out;
}

}  // namespace bulk_media_window
