#pragma once
// Starting a tour copies its show and media into the operator's own folders. A media file the
// operator changed since the last start is kept beside the tour's under "{} (before update){}"
// (a counter after it when that name is taken); one that can't be kept is not overwritten.
#include "base/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct TourMediaLine {
    enum class Kind { Copied, Kept, Renamed, NotReplaced } kind = Kind::Copied;
    std::string file;        // the file's name in the show's media folder
    std::string renamed_to;  // Renamed: the name the operator's file now has
};

// The free name "{stem} (before update){ext}", else "{stem} (before update 2){ext}", … beside it.
std::filesystem::path before_update_path(const std::filesystem::path& file);

// Each regular file of `media` (no recursion, sorted by name) into `folder`, made with its
// parents: copied when missing, kept when equal byte for byte, else the one there renamed first.
// Fails with "the tour's media: {}" when `media` can't be listed, "{}: {}" (path, reason) when the
// folder can't be made or a file can't be copied. A missing `media` copies nothing.
korvane::Result<std::vector<TourMediaLine>> copy_tour_media(const std::filesystem::path& media,
                                                            const std::filesystem::path& folder);

// The mark Korvane leaves in a show's media folder it made for a tour: only such a folder is
// ever pruned.
inline constexpr const char* tour_media_mark = ".korvane-tour";

// A tutorial recording starts from exactly the tour's media: each regular file of `folder` whose
// name doesn't start with "." and that `media` lacks goes to the Trash, when `folder` carries
// the tour's mark. Answers the names moved; what can't be moved stays.
std::vector<std::string> prune_tutorial_media(const std::filesystem::path& media, const std::filesystem::path& folder);

// A tour's start: the tour folder's "media" into the show's media folder under `media_root`
// (pruned first for a tutorial recording), then the tour's show file `file` over
// `shows`/"{name}.json". Fails with the text that follows "Couldn't set up the tour: ".
struct TourCopy {
    std::filesystem::path show;   // the copy of the show file
    std::filesystem::path media;  // the show's media folder
    std::vector<TourMediaLine> lines;
    std::vector<std::string> pruned;  // moved to the Trash
};
korvane::Result<TourCopy> copy_tour(const std::filesystem::path& folder, const std::filesystem::path& file,
                                    const std::string& name, const std::filesystem::path& shows,
                                    const std::filesystem::path& media_root, bool prune);

// "copied FILE", "kept FILE", "renamed FILE -> NEW", "not replaced FILE".
std::string tour_media_line_text(const TourMediaLine& line);

}  // namespace app
