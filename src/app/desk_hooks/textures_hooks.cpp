// The pictures of files as textures: decoded on the cache's own threads, uploaded here on the
// main thread, where the window's GL context is current.
#include "app/app.h"
#include "app/going_live/going_live_desk.h"
#include "app/library/library_desk.h"

#include "ui/texture_host.h"
#include "app/pictures/picture_desk.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"
#include "app/ui/texture_cache.h"

#include <fmt/format.h>

app::TextureCache& App::textures() {
    if (!textures_) textures_ = std::make_shared<app::TextureCache>();
    return *textures_;
}

app::TextureHost& App::texture_host() {
    if (!texture_host_) texture_host_ = app::texture_host_for_this_thread();
    return *texture_host_;
}

void App::texture_upkeep() {
    // The tall tiles' textures that no painter asked for in the last frame are given back.
    if (texture_host_) picture_desk().sweep_tile_textures(*texture_host_);
    if (!textures_ || textures_->pending_count() == 0) return;
    auto& host = texture_host();
    // A picture that can't be decoded is said wherever it was to show: once for the file, whatever
    // sides were asked of it.
    textures_->upload_answers(host, [&](const app::TextureKey& key, const std::optional<std::string>& why) {
        if (!why || textures_->refused_sides(key.path) > 1) return;
        set_status(fmt::format("Couldn't open image for preview: {} {}", key.path.string(), *why), true);
    });
    // A decode still running is looked for again soon, so its picture shows without a pointer move.
    if (textures_->pending_count() > 0) request_repaint_after(std::chrono::milliseconds(50));
}

void App::release_textures() {
    going_live_desk().release_site_icons();
    picture_desk().release_tile_textures(texture_host_.get());
    library_desk().release_posters();
    textures_.reset();
    texture_host_.reset();
}
