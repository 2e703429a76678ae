/*
 * Answers the Bulk Media window's questions by forwarding them to the App's media host, and takes
 * the notice from the Bulk Media state. The adapter owns the media host but only refers to the
 * state, which must outlive it. The notice is read at each call, so a later change shows without a
 * new host.
 */
#include "app/bulk_media/bulk_host.h"

#include "app/bulk_media/bulk_media_state.h"
#include "app/desk_hooks/media_host.h"

namespace bulk_media_window {

namespace {

class DeskBulkHost final : public BulkHost {
public:
    DeskBulkHost(std::unique_ptr<app::MediaHost> media, const app::BulkMediaState& bulk)
        : bulk_(bulk), media_(std::move(media)) {}
    std::optional<media_viewer::ViewerView> player() const override { return media_->viewer_view(); }
    std::pair<std::vector<std::string>, std::optional<std::string>> audio_outputs(bool refresh) override {
        return media_->output_names(refresh);
    }
    float player_volume_db() const override { return media_->viewer_volume_db(); }
    std::optional<app::CachedTexture> thumbnail(const std::filesystem::path& path, media::MediaKind kind) override {
        // Videos and pictures take different routes: a poster for the one, an image at the table's
        // side length for the other. Other kinds have no thumbnail.
        if (kind == media::MediaKind::Video) return media_->video_poster(path);
        if (kind == media::MediaKind::Picture) return media_->cached_image_texture(path, app::media_table_side);
        return std::nullopt;
    }
    std::optional<app::CachedTexture> picture_thumbnail(const std::filesystem::path& path, std::uint32_t side) override {
        return media_->cached_image_texture(path, side);
    }
    std::optional<std::pair<float, float>> canvas_size() const override {
        const auto size = media_->canvas_size();
        // A zero side counts as unknown, so 1920 by 0 gives none and a caller may divide by either
        // side of a size it gets.
        if (!size || size->first == 0 || size->second == 0) return std::nullopt;
        return std::pair{static_cast<float>(size->first), static_cast<float>(size->second)};
    }
    std::string display_path(const std::filesystem::path& path) const override { return media_->display_path(path); }
    std::optional<std::string> notice() const override { return bulk_.notice; }

private:
    const app::BulkMediaState& bulk_;
    std::unique_ptr<app::MediaHost> media_;
};

}  // namespace

std::unique_ptr<BulkHost> bulk_host_of(std::unique_ptr<app::MediaHost> media, const app::BulkMediaState& bulk) {
    return std::make_unique<DeskBulkHost>(std::move(media), bulk);
}

}  // namespace bulk_media_window
