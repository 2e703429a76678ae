/*
 * Moves a show's media folder and can take the move back; the returned MediaFolderMove carries
 * what the undo goes by: whether a copy was made, and what the target held before it.
 */
#include "app/show_files/media_folder_move.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace fs = std::filesystem;

korvane::Result<MediaFolderMove> move_show_media(const fs::path& from, const fs::path& to,
                                                 const paths::RenameFolder& rename) {
    MediaFolderMove move{from, to, std::nullopt, false, {}};
    std::error_code ec;
    // The target is listed before the move: afterwards its own entries couldn't be told from the
    // copied ones.
    move.target_existed = fs::is_directory(to, ec);
    if (move.target_existed)
        for (const auto& entry : fs::directory_iterator(to, ec)) move.target_entries.push_back(entry.path());
    auto moved = paths::move_dir(from, to, rename);
    if (!moved) return korvane::fail(moved.error());
    move.copied_because = *moved;
    return move;
}

korvane::Result<void> undo_show_media_move(const MediaFolderMove& move) {
    std::error_code ec;
    // Without a copy reason the folder itself was renamed, so one rename brings it back.
    if (!move.copied_because) {
        fs::rename(move.to, move.from, ec);
        if (ec) return korvane::fail(fmt::format("{} couldn't be renamed back: {}", move.to.string(), ec.message()));
        return {};
    }
    // The old folder is still whole: only the copy goes.
    if (!move.target_existed) {
        fs::remove_all(move.to, ec);
    } else {
        for (const auto& entry : fs::directory_iterator(move.to, ec)) {
            if (std::find(move.target_entries.begin(), move.target_entries.end(), entry.path()) !=
                move.target_entries.end())
                continue;
            std::error_code each;
            fs::remove_all(entry.path(), each);
            // The first error is kept and the loop goes on, so one stuck entry doesn't hold back
            // the removal of the others.
            if (each && !ec) ec = each;
        }
    }
    if (ec) return korvane::fail(fmt::format("the copy in {} couldn't be removed: {}", move.to.string(), ec.message()));
    return {};
}

}  // namespace app
