/*
 * Lets media views reach the app through the narrow MediaHost interface: each method fetches its
 * answer from App when called, so a changed setting shows at the next call. The host keeps nothing
 * but a reference, so the App must outlive it.
 */
#include "app/library/media_host.h"

#include "app/app.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/ui/text_fit.h"

#include <cstdlib>

namespace app {

namespace {

class AppMediaHost final : public MediaHost {
public:
    explicit AppMediaHost(App& app) : app_(app) {}
    std::optional<CachedTexture> cached_image_texture(const std::filesystem::path& path, std::uint32_t side) override {
        return app_.textures().cached_image_texture(path, side);
    }
    std::optional<CachedTexture> video_poster(const std::filesystem::path& path) override {
        auto poster = app_.poster_texture(path, media::MediaKind::Video);
        // No poster yet and no poster at all look the same here; the caller gets none for both.
        if (!poster) return std::nullopt;
        return CachedTexture{poster->id, poster->width, poster->height};
    }
    std::optional<std::pair<std::uint32_t, std::uint32_t>> canvas_size() const override {
        const auto& video = app_.obs_facts().video_settings;
        // A zero side counts as unknown, so callers never receive a canvas they cannot divide by.
        if (!video || video->base_width == 0 || video->base_height == 0) return std::nullopt;
        return std::pair{video->base_width, video->base_height};
    }
    std::string display_path(const std::filesystem::path& path) const override {
        const char* home = std::getenv("HOME");
        // Masking needs the setting on and the paths not revealed; revealing them overrides the
        // setting without changing it. Without HOME the home folder is passed as none.
        return app::display_path(path, app_.settings().mask_private_info && !app_.main_windows_desk().windows().paths_revealed,
                                 home ? std::optional<std::string>(home) : std::nullopt);
    }

    std::optional<media_viewer::ViewerView> viewer_view() const override { return app_.viewer_view(); }
    std::pair<std::vector<std::string>, std::optional<std::string>> output_names(bool refresh) override {
        return {app_.viewer_output_names(refresh), app_.settings().viewer_output_name};
    }
    float viewer_volume_db() const override { return app_.settings().viewer_volume_db; }

private:
    App& app_;
};

}  // namespace

std::unique_ptr<MediaHost> media_host_of(App& app) { return std::make_unique<AppMediaHost>(app); }

}  // namespace app
