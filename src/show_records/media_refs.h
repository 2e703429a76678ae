#pragma once
// Media references as a show file stores them, and the live paths they stand for. Used by the
// conversions between stored and live shots.
#include "base/result.h"
#include "show_records/source_kinds.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace show::media_refs {

// True when a shot of this kind keeps a media file in `source_ref` (videos, images, slide
// shows, lower thirds, and sound shots that play a file).
bool holds_media_file(SourceType kind, AudioCaptureMode audio);

// "/…", "\\…" or a drive path ("C:/…"): a reference that names its file wherever it lies.
bool is_absolute_reference(std::string_view reference);

// An absolute path that lexically_normal leaves as it is, other than "/" itself: no empty, "."
// or ".." piece and no final "/". Two such paths compare as text.
bool is_plain_absolute(std::string_view path);

// The stored form of a live media path: "cache:" and the path under the cache folder, the path
// relative to `base` when the file lies under it (always with "/" between pieces), else the
// path as it is. An empty path stays empty.
std::string store(const std::string& path, const std::filesystem::path& cache,
                  const std::optional<std::filesystem::path>& base);

// `store` for the many paths of one show against the same two folders, which it normalises
// once; a plain absolute path (no "." or ".." piece, no doubled or final "/") is placed by
// comparing text.
class Storer {
public:
    Storer(const std::filesystem::path& cache, const std::optional<std::filesystem::path>& base);
    std::string operator()(const std::string& path) const;

private:
    struct Folder {
        std::filesystem::path normal;  // empty: no folder
        bool plain = false;            // its text compares with plain paths
    };
    static Folder folder(const std::filesystem::path& root);
    static std::optional<std::string> relative_under(const std::string& file, const Folder& root);

    Folder cache_;
    std::optional<Folder> base_;
};

}  // namespace show::media_refs
