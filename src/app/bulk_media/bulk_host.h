#pragma once
// What the Bulk Media window asks of the application while it draws: pictures of files, the
// show's frame size, how paths are shown, the window's notice and the preview player.
#include "app/ui/texture_cache.h"
#include "media/media_kind.h"
#include "media_viewer/viewer_action.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {
class MediaHost;
struct BulkMediaState;
}

namespace bulk_media_window {

class BulkHost {
public:
    virtual ~BulkHost() = default;
    virtual std::optional<media_viewer::ViewerView> player() const = 0;
    // The sound outputs the player may use (listed again when asked) and the chosen one.
    virtual std::pair<std::vector<std::string>, std::optional<std::string>> audio_outputs(bool refresh) = 0;
    virtual float player_volume_db() const = 0;
    // A video's poster or a picture's thumbnail once made (asking starts it); none for sounds and texts.
    virtual std::optional<app::CachedTexture> thumbnail(const std::filesystem::path& path, media::MediaKind kind) = 0;
    // A picture loaded for display at that longest side, none until it is ready.
    virtual std::optional<app::CachedTexture> picture_thumbnail(const std::filesystem::path& path, std::uint32_t side) = 0;
    // The show's frame (OBS's canvas), none unless both sides are known.
    virtual std::optional<std::pair<float, float>> canvas_size() const = 0;
    virtual std::string display_path(const std::filesystem::path& path) const = 0;
    virtual std::optional<std::string> notice() const = 0;
};

// The host of the App's media pictures and player, with the window's notice.
std::unique_ptr<BulkHost> bulk_host_of(std::unique_ptr<app::MediaHost> media, const app::BulkMediaState& bulk);

}  // namespace bulk_media_window
