#pragma once
// A renamed show takes its media folder along: the folder is renamed, or copied when the rename
// isn't possible (the old one then stays). When the show file can't be written afterwards the
// move is taken back, so the show and its media keep matching names and nothing is lost.
#include "base/result.h"
#include "platform/folder_moves.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct MediaFolderMove {
    std::filesystem::path from;
    std::filesystem::path to;
    // The rename's error when the folder had to be copied; `from` is then still there.
    std::optional<std::string> copied_because;
    // What `to` held before the copy; taking a copy back removes only the rest.
    bool target_existed = false;
    std::vector<std::filesystem::path> target_entries;
};

// Moves `from` to `to`; the error is the move's own text.
korvane::Result<MediaFolderMove> move_show_media(const std::filesystem::path& from, const std::filesystem::path& to,
                                                 const paths::RenameFolder& rename = {});

// Takes the move back: a renamed folder is renamed back, a copy removed (only what it made).
korvane::Result<void> undo_show_media_move(const MediaFolderMove& move);

}  // namespace app
