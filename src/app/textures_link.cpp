// The pictures of files as textures: decoded on the cache's own threads, uploaded here on the
// main thread, where the window's GL context is current.
#include "app/app.h"

#include "app/monitors/texture_host.h"
#include "app/ui/texture_cache.h"

app::TextureCache& App::textures() {
    if (!textures_) textures_ = std::make_shared<app::TextureCache>();
    return *textures_;
}

void App::texture_upkeep() {
    if (!textures_ || textures_->pending_count() == 0) return;
    if (!texture_host_) texture_host_ = app::texture_host_for_this_thread();
    textures_->upload_answers(*texture_host_);
    // A decode still running is looked for again soon, so its picture shows without a pointer move.
    if (textures_->pending_count() > 0) request_repaint_after(std::chrono::milliseconds(50));
}

void App::release_textures() {
    textures_.reset();
    texture_host_.reset();
}
