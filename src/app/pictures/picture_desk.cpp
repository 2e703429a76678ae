// The picture desk's own parts: the tall tiles' textures and the tall picture painted from them.
#include "app/pictures/picture_desk.h"

#include "app/desk_context.h"
#include "app/ui/portrait_refresh.h"
#include "app/ui/portrait_tiles.h"
#include "app/pictures/tile_textures.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"

namespace app {

// The ports are kept as references, so they must outlive the desk; only the hooks are owned.
PictureDesk::PictureDesk(DeskContext& context, ShowModel& show, StagingPort& staging, CuePort& cues, ShowFilePort& show_files,
                         OnboardingPort& onboarding, GoingLivePort& going_live, ObsConnectionPort& obs_connection,
                         TitlePort& titles, GuestPort& guests, LibraryPort& library, AudioPort& audio, FeedsPort& feeds,
                         std::unique_ptr<PictureHooks> hooks)
    : context_(context),
      show_(show),
      staging_(staging),
      cues_(cues),
      show_files_(show_files),
      onboarding_(onboarding),
      going_live_(going_live),
      obs_connection_(obs_connection),
      titles_(titles),
      guests_(guests),
      library_(library),
      audio_(audio),
      feeds_(feeds),
      hooks_(std::move(hooks)) {}

PictureDesk::~PictureDesk() = default;

// Creates the cache on first request. The reference holds until release_tile_textures resets the
// pointer, so it shouldn't be kept across frames.
StillTextures& PictureDesk::tile_textures() {
    if (!tile_textures_) tile_textures_ = std::make_shared<StillTextures>();
    return *tile_textures_;
}

std::optional<PictureTexture> PictureDesk::input_still_texture(const std::string& input) {
    const auto still = show_.input_stills().find(input);
    // The still's size is read only after a texture came back, so texture_of must give null when
    // there is no still.
    void* made = tile_textures().texture_of(hooks_->texture_host(), input, still);
    if (!made) return std::nullopt;
    return PictureTexture{made, still->width, still->height};
}

// Tests the pointer rather than calling tile_textures(), which would create a cache just to sweep
// it.
void PictureDesk::sweep_tile_textures(TextureHost& host) {
    if (tile_textures_) tile_textures_->sweep(host);
}

// Without a host the cache is dropped and release_all is skipped. Either way the next
// tile_textures() call starts an empty one.
void PictureDesk::release_tile_textures(TextureHost* host) {
    if (tile_textures_ && host) tile_textures_->release_all(*host);
    tile_textures_.reset();
}

// Works in two steps: picture_tiles lays out the mode's tiles from the show, the staged groups and
// the portrait sources, then canvas_tiles pairs them with stills and textures. It shares its cache
// with input_still_texture.
std::vector<PictureTile> PictureDesk::tall_canvas_tiles(PictureMode mode) {
    auto& host = hooks_->texture_host();
    auto& textures = tile_textures();
    auto& show = show_;
    const auto tiles = picture_tiles(show, staging_.groups(), portrait_sources(), mode);
    return canvas_tiles(tiles, show.input_stills(), textures, host);
}

}  // namespace app
