#pragma once
// The window as the media panels see it: pictures of files as textures (with the media tables'
// limit per side), OBS's canvas and how a path is shown. The panels get this narrow interface
// rather than the library's desk.
#include "app/ui/texture_cache.h"
#include "media_viewer/viewer_action.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

class MediaHost {
public:
    virtual ~MediaHost() = default;
    // The file's picture at that longest side, none while it is decoded (or when it can't be).
    virtual std::optional<CachedTexture> cached_image_texture(const std::filesystem::path& path,
                                                              std::uint32_t side) = 0;
    // A video file's poster frame, none while it is made (or when it can't be).
    virtual std::optional<CachedTexture> video_poster(const std::filesystem::path& path) = 0;
    // OBS's canvas, none while OBS reports no size.
    virtual std::optional<std::pair<std::uint32_t, std::uint32_t>> canvas_size() const = 0;
    // The path as the window shows it (the home folder hidden under privacy).
    virtual std::string display_path(const std::filesystem::path& path) const = 0;
    // The media viewer's snapshot, none while there is no viewer.
    virtual std::optional<media_viewer::ViewerView> viewer_view() const { return std::nullopt; }
    // The machine's sound outputs (listed again when asked or when none are kept) and the chosen one.
    virtual std::pair<std::vector<std::string>, std::optional<std::string>> output_names(bool) { return {}; }
    virtual float viewer_volume_db() const { return 0; }
};

}  // namespace app
