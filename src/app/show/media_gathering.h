#pragma once
// A show carries its media with it: the files its shots play are copied into the show's own
// media folder and the shots pointed at the copies, so the folder can be moved and reopened
// elsewhere. Copies never delete anything; a file that can't be copied leaves its shot as it was.
#include "show_records/live/layers.h"
#include "show_records/layer.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A shot whose media file isn't there.
struct MissingMedia {
    std::string layer_name;
    std::string shot_name;
    std::string path;
    std::optional<std::string> made_from;  // the file a clip was made from, when it is still there
    std::size_t layer = 0;
    std::size_t shot = 0;
    ShotId id;  // the shot itself: it may have moved since the list was made

    // The shots of a media kind whose file isn't there, in layer and shot order. Only the
    // shot's own file is tested, not its slides nor the file a clip was made from.
    static std::vector<MissingMedia> collect(const std::vector<Layer>& layers);
};

struct CopyRecord {
    std::string from;
    std::string to;
    bool operator==(const CopyRecord&) const = default;
};

// The copies made when a show's media folder changes, by where the files came from.
struct GatheredMedia {
    std::vector<CopyRecord> from_old_folder;
    std::vector<CopyRecord> from_media_root;
    std::size_t failures = 0;
    std::size_t copied() const { return from_old_folder.size() + from_media_root.size(); }
};

// Points the shots' media at the new folder: a file under the old folder or the media root is
// copied there (unless the copy is there already) under the same remainder; files elsewhere
// stay where they are. `draft` is the shot the editor is preparing, when there is one.
GatheredMedia gather_media(std::vector<Layer>& layers, Shot* draft, const std::filesystem::path& old_folder,
                           const std::filesystem::path& new_folder, const std::filesystem::path& media_root);

// A stored document's library files copied into the show's media folder as it opens; the
// references become relative to that folder. A level measured for a moved file follows it.
std::vector<CopyRecord> relocate_library_media(std::vector<show::LayerSpec>& layers,
                                               const std::filesystem::path& media_root,
                                               const std::filesystem::path& show_folder);

// The remainder of `path` under `folder`, compared piece by piece; none when it lies elsewhere
// or is the folder itself.
std::optional<std::filesystem::path> remainder_under(const std::filesystem::path& path,
                                                     const std::filesystem::path& folder);

}  // namespace app
