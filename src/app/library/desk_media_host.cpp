/*
 * Gives drawing code one `MediaHost` to ask for textures, posters, viewer facts and path texts,
 * and forwards each question to the desk, the hooks or the settings. It keeps no copies, so an
 * answer reflects the state at the moment of the call.
 */
#include "app/desk_hooks/media_host.h"

#include "app/desk_context.h"
#include "app/library/library_desk.h"
#include "app/ui/text_fit.h"
#include "settings/app_settings.h"

#include <cstdlib>

namespace app {

namespace {

// Holds plain references: the desk, the context and the hooks must all outlive it.
class DeskMediaHost final : public MediaHost {
public:
    DeskMediaHost(LibraryDesk& desk, const DeskContext& context, LibraryHooks& hooks)
        : desk_(desk), context_(context), hooks_(hooks) {}
    std::optional<CachedTexture> cached_image_texture(const std::filesystem::path& path, std::uint32_t side) override {
        return hooks_.textures().cached_image_texture(path, side);
    }
    std::optional<CachedTexture> video_poster(const std::filesystem::path& path) override {
        auto poster = desk_.poster_texture(path, media::MediaKind::Video);
        if (!poster) return std::nullopt;
        return CachedTexture{poster->id, poster->width, poster->height};
    }
    std::optional<std::pair<std::uint32_t, std::uint32_t>> canvas_size() const override {
        return hooks_.obs_canvas();
    }
    std::string display_path(const std::filesystem::path& path) const override {
        // HOME may be unset, and no home folder is passed on then. Masking takes both the setting
        // being on and the paths not being revealed just now.
        const char* home = std::getenv("HOME");
        return app::display_path(path, context_.settings().mask_private_info && !hooks_.paths_revealed(),
                                 home ? std::optional<std::string>(home) : std::nullopt);
    }

    std::optional<media_viewer::ViewerView> viewer_view() const override { return desk_.viewer_view(); }
    std::pair<std::vector<std::string>, std::optional<std::string>> output_names(bool refresh) override {
        return {desk_.viewer_output_names(refresh), context_.settings().viewer_output_name};
    }
    float viewer_volume_db() const override { return context_.settings().viewer_volume_db; }

private:
    LibraryDesk& desk_;
    const DeskContext& context_;
    LibraryHooks& hooks_;
};

}  // namespace

// The caller owns the host and must drop it before this desk goes.
std::unique_ptr<MediaHost> LibraryDesk::media_host() { return std::make_unique<DeskMediaHost>(*this, *context_, *hooks_); }

}  // namespace app
